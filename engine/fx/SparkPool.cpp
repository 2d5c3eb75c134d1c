#include "engine/fx/SparkPool.h"

#include "engine/DspConstants.h"
#include "engine/Xorshift.h"

#include <algorithm>
#include <cmath>

void SparkPool::reset() noexcept
{
    for (auto& g : grains)
        g.active = false;
    activeCount = 0;
}

float SparkPool::nextRandom() noexcept
{
    return xorshiftUnit (random);
}

void SparkPool::spawn (float amount, float pan, float sampleRate) noexcept
{
    if (amount < 0.02f)
        return;
    const long count = std::min (12L, std::lround (amount * 10.0f));

    for (long n = 0; n < count; ++n)
    {
        const auto free = std::find_if (grains.begin(), grains.end(), [] (const SparkGrain& g) { return ! g.active; });
        if (free == grains.end())
            continue;

        auto& g = *free;
        const float u1 = nextRandom();
        const float u2 = nextRandom();
        const float u3 = nextRandom();
        const float u4 = nextRandom();
        const float u5 = nextRandom();
        // The squared draw puts most grains early; the later ones are softer.
        g.delay = (int32_t) ((amount * 0.12f + 0.04f) * u1 * u1 * sampleRate);
        g.position = 0;
        // At least one sample, so the envelope never divides by zero at absurdly low rates.
        g.length = std::max<int32_t> (1, (int32_t) ((u2 * 0.004f + 0.001f) * sampleRate));
        g.pan = std::clamp ((2.0f * u3 - 1.0f) * 0.9f + pan, -1.0f, 1.0f);
        g.phaseStep = (u4 * 6000.0f + 2800.0f) * twoPi / sampleRate;
        g.active = true;
        ++activeCount;
        g.amplitude = (u5 * 0.12f + 0.06f) * std::min (amount, 1.0f) * (1.0f - u1 * 0.6f);
    }
}

void SparkPool::process (float& left, float& right) noexcept
{
    if (activeCount == 0)
        return;

    for (auto& g : grains)
    {
        if (! g.active)
            continue;
        if (g.delay > 0)
        {
            --g.delay;
            continue;
        }
        const float env = std::exp (-5.0f * (float) g.position / (float) g.length);
        const float tone = std::sin ((float) g.position * g.phaseStep) * 0.7f;
        const float noise = (2.0f * nextRandom() - 1.0f) * 0.3f;
        ++g.position;
        const float s = (noise + tone) * env * g.amplitude;
        left += s * (1.0f - g.pan) * 0.6f;
        right += s * (1.0f + g.pan) * 0.6f;
        if (g.position >= g.length)
        {
            g.active = false;
            --activeCount;
        }
    }
}
