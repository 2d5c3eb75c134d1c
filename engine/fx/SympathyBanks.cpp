#include "engine/fx/SympathyBanks.h"

#include "engine/DspConstants.h"
#include "engine/fx/QuietFloor.h"

#include <algorithm>
#include <cmath>

void SympathyBanks::reset() noexcept
{
    *this = SympathyBanks {};
}

void SympathyBanks::retune (int smith, float f0, float klang, float sampleRate) noexcept
{
    const float t0 = klang * 3.5f + 1.5f;
    for (int k = 0; k < numPartials; ++k)
    {
        const auto i = (size_t) (std::clamp (smith, 0, numSmiths - 1) * numPartials + k);
        // Higher partials die sooner; r gives a 60 dB fall over t seconds.
        const float t = t0 / ((float) k * 0.4f + 1.0f);
        const float r = std::exp (-ln1000 / (t * sampleRate));
        const float frequency = std::min (sampleRate * 0.45f, (float) (k + 1) * f0 * (k == 3 ? 1.5f : 1.0f));
        const float w = frequency * twoPi / sampleRate;
        rotCos[i] = std::cos (w) * r;
        rotSin[i] = std::sin (w) * r;
        gain[i] = (1.0f - r) * 14.0f / (float) (k + 1);
    }
}

namespace
{
using Values = SympathyBanks::Values;

bool allZero (const Values& re, const Values& im) noexcept
{
    bool quiet = true;
    for (size_t k = 0; k < re.size(); ++k)
        quiet = quiet && isZero (re[k]) && isZero (im[k]);
    return quiet;
}

// One sample of every resonator. The resonators are independent, so the
// compiler runs them side by side; each lane still does exactly its
// resonator's arithmetic. Only the running sum stays one add at a time, in
// resonator order, as its rounding depends on that order.
[[gnu::always_inline]] inline float step (const SympathyBanks& banks, Values& re, Values& im, float in) noexcept
{
    alignas (32) Values newRe, newIm;
    for (size_t k = 0; k < re.size(); ++k)
    {
        newRe[k] = banks.rotCos[k] * re[k] - banks.rotSin[k] * im[k] + in * banks.gain[k];
        newIm[k] = banks.rotCos[k] * im[k] + banks.rotSin[k] * re[k];
    }
    for (size_t k = 0; k < re.size(); ++k)
    {
        re[k] = settle (newRe[k]);
        im[k] = settle (newIm[k]);
    }

    float sum = 0.0f;
    for (size_t k = 0; k < im.size(); ++k)
        sum += im[k];
    return sum;
}
} // namespace

bool SympathyBanks::isQuiet() const noexcept
{
    return allZero (re, im);
}

// Both built for AVX2 as well and chosen by the CPU at load time. Neither build
// contracts into FMA (-ffp-contract=off, and the AVX2 target does not enable
// it), so both give the same bits.
#if defined(__x86_64__) && defined(__GNUC__) && ! defined(__clang__) && ! defined(__SANITIZE_ADDRESS__)
#define BRAXEL_SYMPATHY_CLONES __attribute__ ((target_clones ("avx2", "default")))
#else
#define BRAXEL_SYMPATHY_CLONES
#endif

BRAXEL_SYMPATHY_CLONES float SympathyBanks::process (float in) noexcept
{
    return step (*this, re, im, in);
}

BRAXEL_SYMPATHY_CLONES void SympathyBanks::process (float* left, float* right, int numSamples, float level) noexcept
{
    // The states in locals for the run: as members they could alias the
    // output, and every sample would store them and load them back.
    alignas (32) Values r = re;
    alignas (32) Values i = im;
    for (int n = 0; n < numSamples; ++n)
    {
        // Resting banks fed with +0 would stay at rest and add +0.
        if (isPlusZero (left[n]) && isPlusZero (right[n]) && allZero (r, i))
            continue;
        const float sum = step (*this, r, i, (left[n] + right[n]) * 0.5f * level * 0.6f);
        left[n] += sum * 0.8f;
        right[n] += sum * 0.8f;
    }
    re = r;
    im = i;
}
