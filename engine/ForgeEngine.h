#pragma once

#include "engine/NoteEvent.h"
#include "engine/ParamSnapshot.h"

#include <atomic>
#include <cstdint>

// The sound engine. Stand-in until the sequencer and voices arrive: it
// publishes the transport and renders silence.
class ForgeEngine
{
public:
    ForgeEngine() = default;

    void prepare (double newSampleRate, int maximumBlockSize);
    void reset();
    void render (const ParamSnapshot& snap, double bpm, double ppq, bool isPlaying,
                 float* left, float* right, int numSamples, const NoteEvent* events, int numEvents);

    std::atomic<double> position { 0.0 };
    std::atomic<double> tempo { 120.0 };
    std::atomic<bool> playing { false };
    double sampleRate = 48000.0;
};
