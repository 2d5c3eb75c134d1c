#include "engine/fx/SympathyBanks.h"

#include "engine/DspConstants.h"
#include "engine/fx/QuietFloor.h"
#include "engine/SimdLanes.h"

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
using simd::Vec;

// Sixteen resonators as two sets of eight side by side. Each lane does
// exactly its own resonator's arithmetic.
constexpr size_t numVectors = (size_t) SympathyBanks::numResonators / simd::width;
static_assert (numVectors * simd::width == (size_t) SympathyBanks::numResonators);

struct Vectors
{
    std::array<Vec, numVectors> v;

    [[gnu::always_inline]] static Vectors from (const SympathyBanks::Values& values) noexcept
    {
        Vectors out;
        for (size_t k = 0; k < numVectors; ++k)
            out.v[k] = simd::load (values.data() + k * simd::width);
        return out;
    }

    [[gnu::always_inline]] void to (SympathyBanks::Values& values) const noexcept
    {
        for (size_t k = 0; k < numVectors; ++k)
            simd::store (values.data() + k * simd::width, v[k]);
    }
};

// `settle` in every lane: a state under the quiet floor becomes +0.
[[gnu::always_inline]] inline void settleLanes (Vec& x) noexcept
{
    const auto quiet = (simd::Bits) (simd::magnitudeOf (x) < quietFloor);
    x = (Vec) ((simd::Bits) x & ~quiet);
}

// A tuning holds for a whole run between retunes.
struct Tuning
{
    Vectors rotCos, rotSin, gain;

    [[gnu::always_inline]] static Tuning of (const SympathyBanks& banks) noexcept
    {
        return { Vectors::from (banks.rotCos), Vectors::from (banks.rotSin), Vectors::from (banks.gain) };
    }
};

[[gnu::always_inline]] inline bool allZero (const Vectors& re, const Vectors& im) noexcept
{
    simd::Bits any {};
    for (size_t k = 0; k < numVectors; ++k)
        any |= simd::magnitudeBits (re.v[k]) | simd::magnitudeBits (im.v[k]);
    for (size_t lane = 0; lane < simd::width; ++lane)
        if (any[lane] != 0u)
            return false;
    return true;
}

// One sample of every resonator. Only the running sum stays one add at a
// time, in resonator order, as its rounding depends on that order.
[[gnu::always_inline]] inline float step (const Tuning& t, Vectors& re, Vectors& im, float in) noexcept
{
    float sum = 0.0f;
    for (size_t k = 0; k < numVectors; ++k)
    {
        Vec newRe = t.rotCos.v[k] * re.v[k] - t.rotSin.v[k] * im.v[k] + in * t.gain.v[k];
        Vec newIm = t.rotCos.v[k] * im.v[k] + t.rotSin.v[k] * re.v[k];
        settleLanes (newRe);
        settleLanes (newIm);
        re.v[k] = newRe;
        im.v[k] = newIm;
        for (size_t lane = 0; lane < simd::width; ++lane)
            sum += im.v[k][lane];
    }
    return sum;
}

[[gnu::always_inline]] inline void processRun (SympathyBanks& banks, float* left, float* right, int numSamples,
                                               float level) noexcept
{
    // The states in registers for the run: as members they could alias the
    // output, and every sample would store them and load them back.
    const auto tuning = Tuning::of (banks);
    auto r = Vectors::from (banks.re);
    auto i = Vectors::from (banks.im);
    for (int n = 0; n < numSamples; ++n)
    {
        // Resting banks fed with +0 would stay at rest and add +0.
        if (isPlusZero (left[n]) && isPlusZero (right[n]) && allZero (r, i))
            continue;
        const float sum = step (tuning, r, i, (left[n] + right[n]) * 0.5f * level * 0.6f);
        left[n] += sum * 0.8f;
        right[n] += sum * 0.8f;
    }
    r.to (banks.re);
    i.to (banks.im);
}
} // namespace

bool SympathyBanks::isQuiet() const noexcept
{
    return allZero (Vectors::from (re), Vectors::from (im));
}

void SympathyBanks::process (float* left, float* right, int numSamples, float level) noexcept
{
    simd::run<processRun> (*this, left, right, numSamples, level);
}
