#pragma once

#include "engine/fx/Echo.h"
#include "engine/params/ParamSnapshot.h"
#include "engine/fx/Room.h"
#include "engine/fx/SparkPool.h"
#include "engine/fx/SubOscillator.h"
#include "engine/fx/SympathyBanks.h"

#include <array>

// The stages between the voice mix and the output gain: sympathy resonators,
// sub oscillator, spark grains, glow saturation, echo and room, run in that
// order on every sample.
class BusEffects
{
public:
    // Sizes the delay lines for the rate (allocates; never on the audio thread).
    void prepare (double sampleRate);
    // Silences every stage without resizing anything. The sub's decay and the
    // sparks' generator carry on.
    void reset() noexcept;

    // Strike-time hooks.
    void retuneSympathy (int smith, float f0, float klang) noexcept;
    void triggerSub (float f0, float velocity, float klang) noexcept;
    void spawnSparks (float amount, float pan) noexcept;

    void process (float& left, float& right, const ParamSnapshot& snap, double bpm, float glowLevel) noexcept;

    // Every stage would pass a +0 input on as +0 and change nothing but its
    // positions: `skipSilence` then stands for that many `process` calls.
    bool isSilent (const ParamSnapshot& snap) const noexcept;
    void skipSilence (const ParamSnapshot& snap, int numSamples) noexcept;

    SympathyBanks sympathy;
    SubOscillator sub;
    SparkPool sparks;
    Echo echo;
    Room room;

private:
    double sampleRate = 48000.0;
};
