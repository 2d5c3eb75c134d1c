#include "support/BusTestSupport.h"

#include <gtest/gtest.h>

namespace
{
constexpr double rate = 48000.0;

// Frequency from the upward zero crossings between `from` and `to`,
// interpolated between samples.
double measuredFrequency (const std::vector<float>& x, size_t from, size_t to)
{
    double first = -1.0, last = -1.0;
    int crossings = 0;
    for (size_t i = std::max<size_t> (from, 1); i < std::min (to, x.size()); ++i)
    {
        if (x[i - 1] < 0.0f && x[i] >= 0.0f)
        {
            const double t = (double) (i - 1) + (double) x[i - 1] / (double) (x[i - 1] - x[i]);
            if (first < 0.0)
                first = t;
            last = t;
            ++crossings;
        }
    }
    return crossings < 2 ? 0.0 : (crossings - 1) * rate / (last - first);
}

struct FoldCase
{
    float f0;
    double expected;
};

class SubOscillatorFold : public ::testing::TestWithParam<FoldCase> {};

TEST_P (SubOscillatorFold, SoundsTheFundamentalFoldedToAtMost70Hz)
{
    const auto c = GetParam();
    BusEffects fx;
    fx.prepare (rate);
    fx.triggerSub (c.f0, 1.0f, 1.0f);
    auto snap = dryBus();
    snap.sub = 1.0f;
    const auto out = runBus (fx, snap, std::vector<float> (24000, 0.0f));
    EXPECT_NEAR (measuredFrequency (out.left, 0, out.left.size()), c.expected, 0.05);
    EXPECT_EQ (out.left, out.right); // centred
    // Struck at full velocity the sine starts near half scale.
    EXPECT_GT (*std::max_element (out.left.begin(), out.left.begin() + 2000), 0.45f);
}

INSTANTIATE_TEST_SUITE_P (Sub, SubOscillatorFold,
                          ::testing::Values (FoldCase { 440.0f, 55.0 }, FoldCase { 110.0f, 55.0 },
                                             FoldCase { 82.406891f, 41.2034 }, FoldCase { 70.0f, 70.0 },
                                             FoldCase { 140.0f, 70.0 },
                                             FoldCase { 140.01f, 35.0025 }, FoldCase { 30.0f, 30.0 }));

// A second strike while the sub still sounds glides to the new pitch; a strike
// on a silent sub jumps there.
TEST (SubOscillator, SoundingSubGlidesQuietSubJumps)
{
    BusEffects fx;
    fx.prepare (rate);
    auto snap = dryBus();
    snap.sub = 1.0f;
    fx.triggerSub (55.0f, 1.0f, 1.0f);
    runBus (fx, snap, std::vector<float> (2000, 0.0f));
    fx.triggerSub (41.2f, 1.0f, 1.0f);
    const auto glide = runBus (fx, snap, std::vector<float> (12000, 0.0f));
    EXPECT_GT (measuredFrequency (glide.left, 0, 3000), 41.2 + 0.3);
    EXPECT_NEAR (measuredFrequency (glide.left, 6000, 12000), 41.2, 0.05);

    // Let it die, then strike again: no glide from the old pitch.
    runBus (fx, snap, std::vector<float> (48000 * 12, 0.0f));
    fx.triggerSub (65.0f, 1.0f, 1.0f);
    const auto jump = runBus (fx, snap, std::vector<float> (2400, 0.0f));
    EXPECT_NEAR (measuredFrequency (jump.left, 0, 2400), 65.0, 0.05);
}

// A reset silences the sub but keeps its decay, so the decay last set by a
// strike still shapes a sub that is raised without one.
TEST (SubOscillator, ResetKeepsTheDecay)
{
    SubOscillator sub;
    sub.trigger (55.0f, 1.0f, 1.0f, (float) rate);
    const float decay = sub.decay;
    sub.reset();
    EXPECT_EQ (sub.decay, decay);
    EXPECT_EQ (sub.amplitude, 0.0f);
    EXPECT_EQ (sub.process (1.0f, rate), 0.0f);
}
} // namespace
