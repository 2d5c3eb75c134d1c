#include "support/AllocationCounter.h"
#include "support/BusTestSupport.h"
#include "support/ExactFloat.h"

#include <cmath>
#include <random>
#include <gtest/gtest.h>
#include <juce_audio_basics/juce_audio_basics.h>

namespace
{
constexpr double rate = 48000.0;

std::vector<float> noise (size_t length, int seed)
{
    std::minstd_rand random ((unsigned) seed);
    std::uniform_real_distribution<float> uniform (-1.0f, 1.0f);
    std::vector<float> v (length);
    for (auto& x : v)
        x = uniform (random);
    return v;
}

// Sets a bus going with every stage at full strength.
void strikeEverything (BusEffects& fx, bool sparks = true)
{
    for (int s = 0; s < 4; ++s)
        fx.retuneSympathy (s, 110.0f * (float) (s + 1), 1.0f);
    fx.triggerSub (220.0f, 1.0f, 1.0f);
    if (sparks)
        fx.spawnSparks (2.0f, 0.0f);
}

ParamSnapshot fullBus()
{
    ParamSnapshot snap;
    snap.sympati = 1.0f;
    snap.sub = 1.0f;
    snap.eko = 1.0f;
    snap.ekotid = 0;
    snap.rum = 1.0f;
    return snap;
}

// Stages that stand still while their level is off: switched back on, they
// carry on exactly where they stopped, as if no time had passed.
struct FreezeCase
{
    const char* name;
    float ParamSnapshot::*level;
};

class BusEffectsFreeze : public ::testing::TestWithParam<FreezeCase> {};

TEST_P (BusEffectsFreeze, StageStandsStillWhileOff)
{
    const auto c = GetParam();
    auto on = dryBus();
    on.*c.level = 1.0f;
    const auto off = dryBus();

    BusEffects paused, straight;
    for (auto* fx : { &paused, &straight })
    {
        fx->prepare (rate);
        strikeEverything (*fx, false); // sparks would sound through the pause
        runBus (*fx, on, noise (3000, 1));
    }

    const auto input = noise (2000, 2);
    const auto passed = runBus (paused, off, input);
    EXPECT_EQ (passed.left, input) << c.name;
    EXPECT_EQ (passed.right, input) << c.name;

    const std::vector<float> silent (3000, 0.0f);
    const auto resumed = runBus (paused, on, silent);
    const auto reference = runBus (straight, on, silent);
    EXPECT_EQ (resumed.left, reference.left) << c.name;
    EXPECT_EQ (resumed.right, reference.right) << c.name;
    EXPECT_GT (std::abs (reference.left[100]) + std::abs (reference.left[2000]), 0.0f) << c.name;
}

INSTANTIATE_TEST_SUITE_P (Bus, BusEffectsFreeze,
                          ::testing::Values (FreezeCase { "sympati", &ParamSnapshot::sympati },
                                             FreezeCase { "sub", &ParamSnapshot::sub },
                                             FreezeCase { "rum", &ParamSnapshot::rum }),
                          [] (const auto& testCase) { return std::string (testCase.param.name); });

bool isSubnormal (float x) { return std::fpclassify (x) == FP_SUBNORMAL; }

template <typename Range>
bool allZero (const Range& values)
{
    return std::all_of (std::begin (values), std::end (values), [] (float x) { return isZero (x); });
}

template <typename Range>
bool anySubnormal (const Range& values)
{
    return std::any_of (std::begin (values), std::end (values), isSubnormal);
}

// With denormals flushed as the audio callback does, every stage dies away
// to exact digital zero after the input stops; nothing lingers as a subnormal.
TEST (BusEffects, DecaysToExactZeroAfterInputStops)
{
    juce::ScopedNoDenormals noDenormals;
    BusEffects fx;
    fx.prepare (rate);
    strikeEverything (fx);
    const auto snap = fullBus();
    const double bpm = 400.0;
    const float glow = 1.0f;

    auto loud = noise (24000, 3);
    for (size_t i = 0; i < loud.size(); ++i)
        fx.process (loud[i], loud[i], snap, bpm, glow);

    // Three silent seconds in a row: the echo lines keep what they have already
    // played for up to two seconds before the write position clears it.
    int silentSeconds = 0;
    int seconds = 0;
    for (; seconds < 240 && silentSeconds < 3; ++seconds)
    {
        bool silent = true;
        for (int i = 0; i < (int) rate; ++i)
        {
            float l = 0.0f, r = 0.0f;
            fx.process (l, r, snap, bpm, glow);
            silent = silent && isZero (l) && isZero (r);
        }
        silentSeconds = silent ? silentSeconds + 1 : 0;
    }
    ASSERT_EQ (silentSeconds, 3) << "still sounding after " << seconds << " s";

    EXPECT_TRUE (allZero (fx.sympathy.re) && allZero (fx.sympathy.im));
    EXPECT_TRUE (allZero (fx.echo.filter));
    for (const auto& line : fx.echo.lines)
        EXPECT_TRUE (allZero (line));
    for (const auto& line : fx.room.lines)
        EXPECT_TRUE (allZero (line));
    EXPECT_TRUE (allZero (fx.room.damp));
    EXPECT_TRUE (std::none_of (fx.sparks.grains.begin(), fx.sparks.grains.end(), [] (const auto& g) { return g.active; }));
    // The sub stops moving once it has died away; what is left is silent but normal.
    EXPECT_LE (fx.sub.amplitude, 1e-5f);
    EXPECT_FALSE (isSubnormal (fx.sub.amplitude));
    EXPECT_FALSE (anySubnormal (fx.sympathy.re) || anySubnormal (fx.sympathy.im));
}

TEST (BusEffects, ResetSilencesWithoutResizing)
{
    BusEffects fx;
    fx.prepare (rate);
    strikeEverything (fx);
    const auto snap = fullBus();
    runBus (fx, snap, noise (20000, 4), nullptr, 400.0, 1.0f);

    fx.reset();
    EXPECT_EQ (fx.echo.lines[0].size(), 96008u);
    EXPECT_EQ (fx.room.lines[3].size(), 1872u);
    const std::vector<float> silent (20000, 0.0f);
    const auto out = runBus (fx, snap, silent, nullptr, 400.0, 1.0f);
    EXPECT_EQ (out.left, silent);
    EXPECT_EQ (out.right, silent);
}

TEST (BusEffects, ProcessAndStrikeHooksDoNotAllocate)
{
    BusEffects fx;
    fx.prepare (rate);
    const auto snap = fullBus();
    AllocationCounter counter;
    for (int block = 0; block < 20; ++block)
    {
        strikeEverything (fx);
        for (int i = 0; i < 512; ++i)
        {
            float l = 0.1f, r = -0.1f;
            fx.process (l, r, snap, 128.0, 1.0f);
        }
    }
    fx.reset();
    EXPECT_EQ (counter.count(), 0);
}

// Echo and room have no lines before prepare: they must leave the signal alone
// rather than read from nothing.
TEST (BusEffects, EchoAndRoomAreSkippedBeforePrepare)
{
    BusEffects fx;
    auto snap = dryBus();
    snap.eko = 1.0f;
    snap.rum = 1.0f;
    std::vector<float> input (2000, 0.25f);
    const auto out = runBus (fx, snap, input);
    EXPECT_EQ (out.left, input);
    EXPECT_EQ (out.right, input);
}
} // namespace
