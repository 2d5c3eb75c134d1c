#include "engine/fx/SympathyBanks.h"

#include "engine/DspConstants.h"
#include "engine/fx/QuietFloor.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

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

// Eight resonators side by side: one AVX register, two SSE ones. Each lane
// does exactly its own resonator's arithmetic.
using Lanes = float __attribute__ ((vector_size (32)));
using LaneBits = uint32_t __attribute__ ((vector_size (32)));
constexpr size_t lanes = sizeof (Lanes) / sizeof (float);
constexpr size_t numVectors = (size_t) SympathyBanks::numResonators / lanes;
static_assert (numVectors * lanes == (size_t) SympathyBanks::numResonators);

struct Vectors
{
    std::array<Lanes, numVectors> v;

    static Vectors from (const Values& values) noexcept
    {
        Vectors out;
        std::memcpy (out.v.data(), values.data(), sizeof (Values));
        return out;
    }

    void to (Values& values) const noexcept { std::memcpy (values.data(), v.data(), sizeof (Values)); }
};

// `settle` in every lane: a state under the quiet floor becomes +0.
[[gnu::always_inline]] inline void settleLanes (Lanes& x) noexcept
{
    const auto bits = (LaneBits) x;
    const auto magnitude = (Lanes) (bits & 0x7FFFFFFFu);
    const auto quiet = (LaneBits) (magnitude < quietFloor);
    x = (Lanes) (bits & ~quiet);
}

// A tuning holds for a whole run between retunes.
struct Tuning
{
    Vectors rotCos, rotSin, gain;

    static Tuning of (const SympathyBanks& banks) noexcept
    {
        return { Vectors::from (banks.rotCos), Vectors::from (banks.rotSin), Vectors::from (banks.gain) };
    }
};

bool allZero (const Vectors& re, const Vectors& im) noexcept
{
    LaneBits any {};
    for (size_t k = 0; k < numVectors; ++k)
        any |= ((LaneBits) re.v[k] | (LaneBits) im.v[k]) & 0x7FFFFFFFu;
    for (size_t lane = 0; lane < lanes; ++lane)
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
        Lanes newRe = t.rotCos.v[k] * re.v[k] - t.rotSin.v[k] * im.v[k] + in * t.gain.v[k];
        Lanes newIm = t.rotCos.v[k] * im.v[k] + t.rotSin.v[k] * re.v[k];
        settleLanes (newRe);
        settleLanes (newIm);
        re.v[k] = newRe;
        im.v[k] = newIm;
        for (size_t lane = 0; lane < lanes; ++lane)
            sum += im.v[k][lane];
    }
    return sum;
}
} // namespace

bool SympathyBanks::isQuiet() const noexcept
{
    return allZero (Vectors::from (re), Vectors::from (im));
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
    auto r = Vectors::from (re);
    auto i = Vectors::from (im);
    const float sum = step (Tuning::of (*this), r, i, in);
    r.to (re);
    i.to (im);
    return sum;
}

BRAXEL_SYMPATHY_CLONES void SympathyBanks::process (float* left, float* right, int numSamples, float level) noexcept
{
    // The states in registers for the run: as members they could alias the
    // output, and every sample would store them and load them back.
    const auto tuning = Tuning::of (*this);
    auto r = Vectors::from (re);
    auto i = Vectors::from (im);
    for (int n = 0; n < numSamples; ++n)
    {
        // Resting banks fed with +0 would stay at rest and add +0.
        if (isPlusZero (left[n]) && isPlusZero (right[n]) && allZero (r, i))
            continue;
        const float sum = step (tuning, r, i, (left[n] + right[n]) * 0.5f * level * 0.6f);
        left[n] += sum * 0.8f;
        right[n] += sum * 0.8f;
    }
    r.to (re);
    i.to (im);
}
