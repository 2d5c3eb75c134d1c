#include "support/BusTestSupport.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <random>
#include <gtest/gtest.h>

namespace
{
constexpr double rate = 48000.0;

double goertzelPower (const std::vector<float>& x, double frequency)
{
    const double coefficient = 2.0 * std::cos (2.0 * std::numbers::pi * frequency / rate);
    double s1 = 0.0, s2 = 0.0;
    for (const auto v : x)
    {
        const double s0 = v + coefficient * s1 - s2;
        s2 = s1;
        s1 = s0;
    }
    return s1 * s1 + s2 * s2 - coefficient * s1 * s2;
}

std::vector<float> wetPart (const StereoSignal& out, const std::vector<float>& input)
{
    std::vector<float> wet (input.size());
    for (size_t i = 0; i < input.size(); ++i)
        wet[i] = out.left[i] - input[i];
    return wet;
}

// The four strongest spectral peaks of a struck bank's ringing lie at 1, 2, 3
// and 6 times its fundamental.
TEST (SympathyBanks, ResonatesAtOneTwoThreeAndSixTimesTheFundamental)
{
    for (const float f0 : { 110.0f, 220.0f, 330.0f })
    {
        BusEffects fx;
        fx.prepare (rate);
        fx.retuneSympathy (2, f0, 0.5f);
        auto snap = dryBus();
        snap.sympati = 1.0f;
        const auto input = impulse (24000);
        const auto wet = wetPart (runBus (fx, snap, input), input);

        // Power on a 5 Hz grid; local maxima sorted by strength.
        std::vector<std::pair<double, double>> peaks;
        std::vector<double> power;
        const double step = 5.0;
        for (double f = 50.0; f < 2500.0; f += step)
            power.push_back (goertzelPower (wet, f));
        for (size_t i = 1; i + 1 < power.size(); ++i)
            if (power[i] > power[i - 1] && power[i] >= power[i + 1])
                peaks.emplace_back (power[i], 50.0 + step * (double) i);
        std::sort (peaks.rbegin(), peaks.rend());
        ASSERT_GE (peaks.size(), 4u);

        std::vector<double> strongest;
        for (size_t i = 0; i < 4; ++i)
            strongest.push_back (peaks[i].second);
        std::sort (strongest.begin(), strongest.end());
        const std::array<double, 4> multiples { 1.0, 2.0, 3.0, 6.0 };
        for (size_t i = 0; i < 4; ++i)
            EXPECT_NEAR (strongest[i], multiples[i] * f0, step) << "f0 " << f0;
        // Well above anything between the partials.
        EXPECT_GT (peaks[3].first, 100.0 * goertzelPower (wet, 2.5 * f0));
    }
}

TEST (SympathyBanks, SilentUntilItsSmithStrikes)
{
    BusEffects fx;
    fx.prepare (rate);
    auto snap = dryBus();
    snap.sympati = 1.0f;
    const auto input = impulse (4800);
    EXPECT_EQ (runBus (fx, snap, input).left, input);
}

// A retune keeps what the bank holds: the ringing carries on into the new
// pitch instead of stopping.
TEST (SympathyBanks, RetuneKeepsTheRinging)
{
    BusEffects fx;
    fx.prepare (rate);
    fx.retuneSympathy (0, 220.0f, 1.0f);
    auto snap = dryBus();
    snap.sympati = 1.0f;
    runBus (fx, snap, impulse (4800));
    fx.retuneSympathy (0, 330.0f, 1.0f);
    const std::vector<float> silent (4800, 0.0f);
    const auto after = runBus (fx, snap, silent);
    EXPECT_GT (goertzelPower (after.left, 330.0), 100.0 * goertzelPower (after.left, 220.0));
}

uint32_t bits (float x)
{
    return std::bit_cast<uint32_t> (x);
}

// One sample through the banks as the bus runs them, in place.
void processSample (SympathyBanks& banks, float& left, float& right, float level)
{
    banks.process (&left, &right, 1, level);
}

// What one sample of silence on both sides comes out as: the banks' sum × 0.8.
float ringOfSilence (SympathyBanks& banks)
{
    float left = 0.0f, right = 0.0f;
    processSample (banks, left, right, 1.0f);
    return left;
}

// Resonators that hold their state exactly (no rotation, no decay, no input):
// one step then only settles each state and sums the outputs.
SympathyBanks holdingBanks()
{
    SympathyBanks banks;
    banks.rotCos.fill (1.0f);
    banks.rotSin.fill (0.0f);
    banks.gain.fill (0.0f);
    return banks;
}

// The outputs are added one at a time from smith 0's first partial to smith
// 3's last; added in any other grouping this sum comes out differently.
TEST (SympathyBanks, SumsTheOutputsInResonatorOrder)
{
    auto banks = holdingBanks();
    banks.im = { 1.0e8f, 1.0f, 1.0f, 1.0f, -1.0e8f };
    // 1e8 + 1 rounds back to 1e8 three times, then -1e8 leaves exactly 0.
    EXPECT_EQ (bits (ringOfSilence (banks)), bits (0.0f));

    banks.im = { 1.0e8f, -1.0e8f, 1.0f, 1.0f, 1.0f };
    EXPECT_EQ (bits (ringOfSilence (banks)), bits (3.0f * 0.8f));
}

struct SettleCase
{
    float state, expected;
};

// A state under the quiet floor becomes exactly zero, wherever it sits.
TEST (SympathyBanks, StatesUnderTheQuietFloorSettleToZero)
{
    const SettleCase cases[] = { { 2.0e-30f, 2.0e-30f }, { 5.0e-31f, 0.0f }, { -5.0e-31f, 0.0f }, { -3.0e-30f, -3.0e-30f } };
    for (const auto& c : cases)
        for (size_t k = 0; k < (size_t) SympathyBanks::numResonators; ++k)
        {
            auto banks = holdingBanks();
            banks.re[k] = c.state;
            banks.im[k] = c.state;
            ringOfSilence (banks);
            EXPECT_EQ (bits (banks.re[k]), bits (c.expected)) << c.state << " at " << k;
            EXPECT_EQ (bits (banks.im[k]), bits (c.expected)) << c.state << " at " << k;
        }
}

// Every resonator, however the banks are laid out and run, steps exactly as
// a lone complex one-pole would, with its own tuning, fed with the mix of both
// sides at the level, and the sum goes back to both sides.
TEST (SympathyBanks, EachResonatorStepsAsALoneOnePole)
{
    SympathyBanks banks;
    for (int smith = 0; smith < numSmiths; ++smith)
        banks.retune (smith, 97.0f * (float) (smith + 1) + 13.0f, 0.3f * (float) smith, 48000.0f);

    struct Resonator
    {
        float c, s, g, re, im;
    };
    std::array<Resonator, SympathyBanks::numResonators> lone {};
    const auto takeTuning = [&]
    {
        for (size_t k = 0; k < lone.size(); ++k)
            lone[k] = { banks.rotCos[k], banks.rotSin[k], banks.gain[k], lone[k].re, lone[k].im };
    };
    takeTuning();

    std::minstd_rand random (7);
    std::uniform_real_distribution<float> uniform (-1.0f, 1.0f);
    for (int i = 0; i < 6000; ++i)
    {
        if (i == 3000)
        {
            banks.retune (2, 523.0f, 0.9f, 48000.0f);
            takeTuning();
        }
        // Loud, quiet and silent stretches.
        const float scale = i % 3 == 0 ? 100.0f : 0.01f;
        const bool sounding = i % 2000 < 1500;
        float left = sounding ? uniform (random) * scale : 0.0f;
        float right = sounding ? uniform (random) * scale : 0.0f;
        const float level = 0.3f + 0.1f * (float) (i % 7);
        const float in = (left + right) * 0.5f * level * 0.6f;

        float expected = 0.0f;
        for (auto& r : lone)
        {
            const float re = r.c * r.re - r.s * r.im + in * r.g;
            const float im = r.c * r.im + r.s * r.re;
            r.re = std::abs (re) < 1.0e-30f ? 0.0f : re;
            r.im = std::abs (im) < 1.0e-30f ? 0.0f : im;
            expected += r.im;
        }

        const float expectedLeft = left + expected * 0.8f, expectedRight = right + expected * 0.8f;
        processSample (banks, left, right, level);
        ASSERT_EQ (bits (left), bits (expectedLeft)) << "sample " << i;
        ASSERT_EQ (bits (right), bits (expectedRight)) << "sample " << i;
        for (size_t k = 0; k < lone.size(); ++k)
        {
            ASSERT_EQ (bits (banks.re[k]), bits (lone[k].re)) << i << ", " << k;
            ASSERT_EQ (bits (banks.im[k]), bits (lone[k].im)) << i << ", " << k;
        }
    }
}
} // namespace
