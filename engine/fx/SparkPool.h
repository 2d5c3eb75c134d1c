#pragma once

#include "engine/fx/SparkGrain.h"

#include <array>
#include <cstdint>

// The fixed pool of spark grains and the noise generator they share.
class SparkPool
{
public:
    static constexpr int numGrains = 64;

    // Deactivates every grain. The generator runs on, so sparks after a reset
    // do not repeat the ones before it.
    void reset() noexcept;

    // Throws up to 12 grains for a strike; grains that find no free slot are dropped.
    void spawn (float amount, float pan, float sampleRate) noexcept;

    // Adds the sounding grains to a run of samples.
    void process (float* left, float* right, int numSamples) noexcept;

    std::array<SparkGrain, numGrains> grains {};
    uint32_t random = 0x12345678u;
    int activeCount = 0; // grains with `active` set

private:
    float nextRandom() noexcept;
};
