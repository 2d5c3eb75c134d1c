/*
 * Keeps four resonators that each turn a complex state by a fixed angle and shrink it by r every
 * sample. `retune` sets the angle, the decay and the input gain of each partial from f0 and klang.
 * `process` steps all four and adds their imaginary parts to the caller's sum.
 */
#include "engine/fx/SympathyBank.h"

#include "engine/DspConstants.h"
#include "engine/fx/QuietFloor.h"

#include <algorithm>
#include <cmath>

void SympathyBank::reset() noexcept
{
    *this = SympathyBank {};
}

void SympathyBank::retune (float f0, float klang, float sampleRate) noexcept
{
    // Ring time runs from 1.5 s at klang 0 to 5 s at klang 1.
    const float t0 = klang * 3.5f + 1.5f;
    for (int k = 0; k < numPartials; ++k)
    {
        const auto i = (size_t) k;
        // Higher partials die sooner; r gives a 60 dB fall over t seconds.
        const float t = t0 / ((float) k * 0.4f + 1.0f);
        const float r = std::exp (-ln1000 / (t * sampleRate));
        // Partial 3 is 4 * 1.5 = 6 times f0; each partial is capped at 0.45 of the sample rate.
        const float frequency = std::min (sampleRate * 0.45f, (float) (k + 1) * f0 * (k == 3 ? 1.5f : 1.0f));
        const float w = frequency * twoPi / sampleRate;
        rotCos[i] = std::cos (w) * r;
        rotSin[i] = std::sin (w) * r;
        // (1 - r) shrinks the input as the ring time grows.
        gain[i] = (1.0f - r) * 14.0f / (float) (k + 1);
    }
}

bool SympathyBank::isQuiet() const noexcept
{
    bool quiet = true;
    for (size_t k = 0; k < (size_t) numPartials; ++k)
        quiet = quiet && isZero (re[k]) && isZero (im[k]);
    return quiet;
}

void SympathyBank::process (float in, float& sum) noexcept
{
    for (size_t k = 0; k < (size_t) numPartials; ++k)
    {
        const float newRe = rotCos[k] * re[k] - rotSin[k] * im[k] + in * gain[k];
        const float newIm = rotCos[k] * im[k] + rotSin[k] * re[k];
        re[k] = settle (newRe);
        im[k] = settle (newIm);
        sum += im[k];
    }
}
