/*
 * Tests a sympathetic bank by striking it through retuneSympathy and running a bus with sympati
 * raised. It checks where the ringing's spectrum peaks, that an unstruck bank leaves the input
 * unchanged, and that a retune moves the held ringing to the new pitch. Power at each frequency
 * comes from a Goertzel recurrence on the wet part, which is the left output minus the dry input.
 */
#include "support/BusTestSupport.h"

#include <cmath>
#include <numbers>
#include <gtest/gtest.h>

namespace
{
constexpr double rate = 48000.0;

// Squared magnitude of x at one frequency. At 110 Hz and 48 kHz the coefficient is
// 2·cos(2π·110/48000) ≈ 1.99979.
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
    // Not normalised by length: only ratios and rankings of these powers are compared.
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
TEST (SympathyBank, ResonatesAtOneTwoThreeAndSixTimesTheFundamental)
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
        // The grid runs from 50 to 2495 Hz, which reaches 6 × 330 = 1980 Hz, the highest partial
        // tested.
        for (double f = 50.0; f < 2500.0; f += step)
            power.push_back (goertzelPower (wet, f));
        for (size_t i = 1; i + 1 < power.size(); ++i)
            if (power[i] > power[i - 1] && power[i] >= power[i + 1])
                peaks.emplace_back (power[i], 50.0 + step * (double) i);
        // Sorting through reverse iterators puts the strongest peak first.
        std::sort (peaks.rbegin(), peaks.rend());
        ASSERT_GE (peaks.size(), 4u);

        std::vector<double> strongest;
        for (size_t i = 0; i < 4; ++i)
            strongest.push_back (peaks[i].second);
        // Ascending order lines the four frequencies up with the multiples below.
        std::sort (strongest.begin(), strongest.end());
        const std::array<double, 4> multiples { 1.0, 2.0, 3.0, 6.0 };
        for (size_t i = 0; i < 4; ++i)
            EXPECT_NEAR (strongest[i], multiples[i] * f0, step) << "f0 " << f0;
        // Well above anything between the partials.
        EXPECT_GT (peaks[3].first, 100.0 * goertzelPower (wet, 2.5 * f0));
    }
}

TEST (SympathyBank, SilentUntilItsSmithStrikes)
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
TEST (SympathyBank, RetuneKeepsTheRinging)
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
    // The input is silent here, so any 330 Hz power can only come from state the bank held before
    // the retune.
    EXPECT_GT (goertzelPower (after.left, 330.0), 100.0 * goertzelPower (after.left, 220.0));
}
} // namespace
