#pragma once

#include "engine/fx/Echo.h"
#include "engine/params/ParamSnapshot.h"
#include "engine/fx/Room.h"
#include "engine/fx/SparkPool.h"
#include "engine/fx/SubOscillator.h"
#include "engine/fx/SympathyBanks.h"

#include <algorithm>
#include <array>

// The stages between the voice mix and the output gain: sympathy resonators,
// sub oscillator, spark grains, glow saturation, echo and room, run in that
// order on every sample.
//
// The voice mix is collected into a run of samples and each stage then goes
// through the whole run before the next one starts. Every stage reads only its
// own state and the stage before it at the same sample, so this gives exactly
// what sample-by-sample processing gives, while the long chains of one sample
// (the sympathy sum, the tanh calls) overlap with those of the next.
class BusEffects
{
public:
    static constexpr int maxRun = 256;
    // Strike-time hooks that can wait in one run, per kind.
    static constexpr int maxQueued = 512;

    // Sizes the delay lines for the rate (allocates; never on the audio thread).
    void prepare (double sampleRate);
    // Silences every stage without resizing anything and drops a collected run.
    // The sub's decay and the sparks' generator carry on.
    void reset() noexcept;

    // Strike-time hooks. While a run is being collected they take effect just
    // before the sample collected next, otherwise at once. A caller that asks
    // canCollect first never finds a queue full; a hook that does is dropped,
    // and a debug build stops there, since a strike would lose its ringing.
    void retuneSympathy (int smith, float f0, float klang) noexcept;
    void triggerSub (float f0, float velocity, float klang) noexcept;
    void spawnSparks (float amount, float pan) noexcept;

    // Adds one sample of the voice mix, with the glow level at it, to the run.
    void collect (float left, float right, float glowLevel) noexcept
    {
        if (runLength >= maxRun)
            return;
        const auto i = (size_t) runLength++;
        runLeft[i] = left;
        runRight[i] = right;
        runGlow[i] = glowLevel;
    }
    int collected() const noexcept { return runLength; }
    // Another sample fits in the run, and up to `strikes` strikes before it
    // find room for their hooks.
    bool canCollect (int strikes) const noexcept
    {
        const int space = maxQueued - std::max ({ retunes.count, subTriggers.count, sparkSpawns.count });
        return runLength < maxRun && strikes <= space;
    }
    // Runs every stage over the collected samples, which then hold the output
    // (runLeft and runRight), and starts a new run.
    void processRun (const ParamSnapshot& snap, double bpm) noexcept;

    // Every stage would pass a +0 input on as +0 and change nothing but its
    // positions: `skipSilence` then stands for running that many samples.
    bool isSilent (const ParamSnapshot& snap) const noexcept;
    void skipSilence (const ParamSnapshot& snap, int numSamples) noexcept;

    SympathyBanks sympathy;
    SubOscillator sub;
    SparkPool sparks;
    Echo echo;
    Room room;

    std::array<float, maxRun> runLeft {}, runRight {};

private:
    struct Retune
    {
        int offset, smith;
        float f0, klang;
    };
    struct SubTrigger
    {
        int offset;
        float f0, velocity, klang;
    };
    struct SparkSpawn
    {
        int offset;
        float amount, pan;
    };

    // Hooks in the order they came, each tagged with the run sample it precedes.
    template <typename Event>
    struct Queue
    {
        std::array<Event, maxQueued> events {};
        int count = 0;
    };

    template <typename Event>
    static void enqueue (Queue<Event>& queue, const Event& event) noexcept;

    template <typename Event, typename Apply, typename Run>
    static void runBetween (Queue<Event>& queue, int numSamples, Apply&& apply, Run&& run) noexcept;

    std::array<float, maxRun> runGlow {};
    int runLength = 0;
    Queue<Retune> retunes;
    Queue<SubTrigger> subTriggers;
    Queue<SparkSpawn> sparkSpawns;

    double sampleRate = 48000.0;
};
