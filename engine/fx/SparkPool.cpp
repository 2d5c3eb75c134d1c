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

void SparkPool::process (float* left, float* right, int numSamples) noexcept
{
    if (activeCount == 0 || numSamples < 1)
        return;

    // A grain that waits out the whole run only counts down, in one step. The
    // rest go sample by sample in slot order: the order in which they draw
    // from the generator and add to the output.
    std::array<uint8_t, numGrains> due {};
    int numDue = 0;
    for (size_t k = 0; k < grains.size(); ++k)
    {
        auto& g = grains[k];
        if (! g.active)
            continue;
        if (g.delay >= numSamples)
            g.delay -= numSamples;
        else
            due[(size_t) numDue++] = (uint8_t) k;
    }

    uint32_t generator = random;
    for (int i = 0; i < numSamples; ++i)
    {
        for (int d = 0; d < numDue; ++d)
        {
            auto& g = grains[due[(size_t) d]];
            if (! g.active)
                continue;
            if (g.delay > 0)
            {
                --g.delay;
                continue;
            }
            const float env = std::exp (-5.0f * (float) g.position / (float) g.length);
            const float tone = std::sin ((float) g.position * g.phaseStep) * 0.7f;
            const float noise = (2.0f * xorshiftUnit (generator) - 1.0f) * 0.3f;
            ++g.position;
            const float s = (noise + tone) * env * g.amplitude;
            left[i] += s * (1.0f - g.pan) * 0.6f;
            right[i] += s * (1.0f + g.pan) * 0.6f;
            if (g.position >= g.length)
            {
                g.active = false;
                --activeCount;
            }
        }
    }
    random = generator;
}
