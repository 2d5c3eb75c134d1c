#pragma once

#include "engine/params/ParamSnapshot.h"
#include "engine/params/ParameterIds.h"

#include <array>
#include <atomic>
#include <juce_audio_processors/juce_audio_processors.h>

// Fills a ParamSnapshot from the parameter tree's atomic raw values. The 93
// value pointers are looked up once, so a snapshot on the audio thread builds
// no string, searches nothing and allocates nothing.
class SnapshotReader
{
public:
    explicit SnapshotReader (juce::AudioProcessorValueTreeState& parameters);

    // Resets `out` to a fresh record, then overwrites every field.
    ParamSnapshot& read (ParamSnapshot& out) const noexcept;

private:
    std::array<const std::atomic<float>*, numParams> raw {};
};
