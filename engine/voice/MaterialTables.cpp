#include "engine/voice/MaterialTables.h"

#include <algorithm>
#include <cmath>

namespace
{
struct ComputedPartials
{
    std::array<Partial, platePartialCount> plate {};
    std::array<Partial, chainPartialCount> chain {};
};

// A rectangular plate with sides in the ratio 1.37 (1.37² = 1.8769): its modes
// lie at m² + n² / 1.8769; the lowest 22 of the 6 × 6 grid are kept.
void buildPlate (std::array<Partial, platePartialCount>& plate)
{
    std::array<float, 36> values {};
    size_t count = 0;
    for (int m = 1; m <= 6; ++m)
        for (int n = 1; n <= 6; ++n)
            values[count++] = (float) (m * m) + (float) (n * n) / 1.8769f;

    std::sort (values.begin(), values.end());

    for (size_t i = 0; i < plate.size(); ++i)
    {
        const auto fi = (float) i;
        auto amplitude = 0.85f / (1.0f + 0.12f * fi);
        if (i % 3 == 1)
            amplitude *= 0.6f;
        plate[i] = { values[i] / values[0], amplitude, 1.0f / (1.0f + 0.07f * fi) };
    }
}

// A slightly stiff string: harmonics stretched upwards.
void buildChain (std::array<Partial, chainPartialCount>& chain)
{
    for (size_t i = 0; i < chain.size(); ++i)
    {
        const auto n = (float) (i + 1);
        chain[i] = { n * std::sqrt (1.0f + 0.0012f * n * n),
                     1.0f / std::pow (n, 0.9f),
                     1.0f / (1.0f + 0.13f * (n - 1.0f)) };
    }
}

const ComputedPartials& computedPartials() noexcept
{
    static const ComputedPartials lists = []
    {
        ComputedPartials built;
        buildPlate (built.plate);
        buildChain (built.chain);
        return built;
    }();
    return lists;
}

// Fill both lists while the program loads, not on the first note.
[[maybe_unused]] const ComputedPartials& builtAtLoad = computedPartials();
} // namespace

const std::array<Partial, platePartialCount>& platePartials() noexcept
{
    return computedPartials().plate;
}

const std::array<Partial, chainPartialCount>& chainPartials() noexcept
{
    return computedPartials().chain;
}
