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

bool SympathyBanks::isQuiet() const noexcept
{
    bool quiet = true;
    for (size_t k = 0; k < (size_t) numResonators; ++k)
        quiet = quiet && isZero (re[k]) && isZero (im[k]);
    return quiet;
}

// Built for AVX2 as well and chosen by the CPU at load time. The resonators are
// independent, so the compiler runs them side by side; each lane still does
// exactly its resonator's arithmetic (no FMA: -ffp-contract=off, and the AVX2
// target does not enable it). Only the running sum stays one add at a time,
// in resonator order, as its rounding depends on that order.
#if defined(__x86_64__) && defined(__GNUC__) && ! defined(__clang__) && ! defined(__SANITIZE_ADDRESS__)
__attribute__ ((target_clones ("avx2", "default")))
#endif
float SympathyBanks::process (float in) noexcept
{
    alignas (32) Values newRe, newIm;
    for (size_t k = 0; k < (size_t) numResonators; ++k)
    {
        newRe[k] = rotCos[k] * re[k] - rotSin[k] * im[k] + in * gain[k];
        newIm[k] = rotCos[k] * im[k] + rotSin[k] * re[k];
    }
    for (size_t k = 0; k < (size_t) numResonators; ++k)
    {
        re[k] = settle (newRe[k]);
        im[k] = settle (newIm[k]);
    }

    // A local, not a member or a reference: kept in a register, the sixteen
    // adds are one short chain instead of a store and reload each.
    float sum = 0.0f;
    for (size_t k = 0; k < (size_t) numResonators; ++k)
        sum += im[k];
    return sum;
}
