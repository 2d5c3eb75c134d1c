#include "support/BusTestSupport.h"
#include "support/ExactFloat.h"

#include <gtest/gtest.h>
#include <random>

namespace
{
long firstNonZero (const std::vector<float>& v, size_t from)
{
    for (size_t i = from; i < v.size(); ++i)
        if (! isZero (v[i]))
            return (long) i;
    return -1;
}

struct LagCase
{
    double bpm;
    int ekotid;
    long expectedLag; // samples at 48 kHz
};

class EchoLag : public ::testing::TestWithParam<LagCase> {};

// An impulse on the left comes back on the right after one delay and on the
// left again after two: the lines cross.
TEST_P (EchoLag, ImpulseReturnsAfterTheTempoSyncedDelay)
{
    const auto c = GetParam();
    BusEffects fx;
    fx.prepare (48000.0);
    auto snap = dryBus();
    snap.eko = 1.0f;
    snap.ekotid = c.ekotid;

    const auto length = (size_t) (2 * c.expectedLag + 64);
    const std::vector<float> silent (length, 0.0f);
    const auto out = runBus (fx, snap, impulse (length), &silent, c.bpm);

    EXPECT_EQ (firstNonZero (out.right, 0), c.expectedLag);
    EXPECT_FLOAT_EQ (out.right[(size_t) c.expectedLag], 1.0f * 0.6f * 0.8f);
    EXPECT_EQ (firstNonZero (out.left, 1), 2 * c.expectedLag);
}

INSTANTIATE_TEST_SUITE_P (
    Echo, EchoLag,
    ::testing::Values (LagCase { 120.0, 0, 12000 }, LagCase { 120.0, 1, 18000 }, LagCase { 120.0, 2, 24000 },
                       LagCase { 120.0, 3, 36000 }, LagCase { 120.0, 4, 18000 },
                       // out-of-range choices are clamped into the table
                       LagCase { 120.0, -3, 12000 }, LagCase { 120.0, 9, 18000 },
                       // 4.5 s does not fit in the two-second line: cut to its length less 2
                       LagCase { 20.0, 3, 96006 },
                       // an absurd tempo cannot shorten the delay below 16 samples
                       LagCase { 1.0e6, 0, 16 }));

TEST (Echo, LinesFollowTheSampleRate)
{
    for (const auto& [rate, length] : { std::pair { 48000.0, 96008ul }, std::pair { 44100.0, 88208ul } })
    {
        Echo echo;
        echo.prepare (rate);
        EXPECT_EQ (echo.lines[0].size(), length);
        EXPECT_EQ (echo.lines[1].size(), length);
    }
}

// With "eko" off the signal passes and the write position wipes the lines, so
// switching it back on later replays nothing of the old repeats.
TEST (Echo, SwitchedOffErasesTheLines)
{
    BusEffects fx;
    fx.prepare (48000.0);
    auto on = dryBus();
    on.eko = 1.0f;
    on.ekotid = 0; // 12000 samples at 120 BPM
    std::vector<float> noise (30000);
    std::minstd_rand random (7);
    std::uniform_real_distribution<float> uniform (-1.0f, 1.0f);
    for (auto& x : noise)
        x = uniform (random);
    runBus (fx, on, noise);

    const auto lineLength = fx.echo.lines[0].size();
    const std::vector<float> silent (lineLength, 0.0f);
    const auto passed = runBus (fx, dryBus(), noise);
    EXPECT_EQ (passed.left, noise);
    runBus (fx, dryBus(), silent);

    const auto after = runBus (fx, on, std::vector<float> (12000, 0.0f));
    EXPECT_EQ (firstNonZero (after.left, 0), -1);
    EXPECT_EQ (firstNonZero (after.right, 0), -1);
}
} // namespace
