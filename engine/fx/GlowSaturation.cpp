#include "engine/fx/GlowSaturation.h"

#include "engine/fx/QuietFloor.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

void glowSaturate (float* left, float* right, const float* glow, int numSamples) noexcept
{
    // The normalising tanh depends on the level alone, which the smoothing
    // leaves unchanged for long stretches: worked out again only when it moves.
    uint32_t normFor = 0;
    bool haveNorm = false;
    float norm = 0.0f;

    for (int i = 0; i < numSamples; ++i)
    {
        const float g = glow[i];
        const float mix = std::clamp ((g - 0.25f) * 1.3f, 0.0f, 1.0f);
        // A dry blend adds exactly nothing; skip the three tanh calls.
        if (mix <= 0.0f)
            continue;
        // Silence passes as it is: tanh (+0) is +0.
        if (isPlusZero (left[i]) && isPlusZero (right[i]))
            continue;

        const float k = g * g * 5.0f + 1.0f;
        if (! haveNorm || std::bit_cast<uint32_t> (k) != normFor)
        {
            norm = 1.0f / std::tanh (k * 0.5f);
            normFor = std::bit_cast<uint32_t> (k);
            haveNorm = true;
        }
        left[i] += (std::tanh (k * left[i] * 0.5f) * norm * 0.5f - left[i]) * mix;
        right[i] += (std::tanh (k * right[i] * 0.5f) * norm * 0.5f - right[i]) * mix;
    }
}
