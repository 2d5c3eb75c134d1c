#include "support/AllocationCounter.h"
#include "support/BusTestSupport.h"
#include "support/ExactFloat.h"
#include "support/ScopedFlushDenormals.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <random>
#include <utility>
#include <gtest/gtest.h>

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
    ScopedFlushDenormals noDenormals;
    BusEffects fx;
    fx.prepare (rate);
    strikeEverything (fx);
    const auto snap = fullBus();
    const double bpm = 400.0;
    const float glow = 1.0f;

    auto loud = noise (24000, 3);
    for (size_t i = 0; i < loud.size(); ++i)
        processSample (fx, loud[i], loud[i], snap, bpm, glow);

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
            processSample (fx, l, r, snap, bpm, glow);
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
            processSample (fx, l, r, snap, 128.0, 1.0f);
        }
    }
    fx.reset();
    EXPECT_EQ (counter.count(), 0);
}

// A strike's hooks at one sample of the input.
struct BusStrike
{
    size_t sample;
    int smith;
    float f0;
};

void applyStrike (BusEffects& fx, const BusStrike& strike)
{
    fx.retuneSympathy (strike.smith, strike.f0, 0.8f);
    fx.triggerSub (strike.f0, 0.9f, 0.6f);
    fx.spawnSparks (1.5f, 0.3f * (float) strike.smith - 0.5f);
}

// The glow level steps now and then, as the smoothing leaves it between moves.
float glowAt (size_t i)
{
    return 0.2f + 0.1f * (float) ((i / 37) % 9);
}

struct RunCase
{
    int runLength;
};

class BusEffectsRuns : public ::testing::TestWithParam<RunCase> {};

// Collected into runs, with strikes arriving mid-run, at a run's first sample
// and after its last, the bus puts out and ends up with exactly what it does
// sample by sample.
TEST_P (BusEffectsRuns, GiveWhatSampleBySampleGives)
{
    const int runLength = GetParam().runLength;
    const std::vector<BusStrike> strikes { { 0, 0, 110.0f },  { 3, 1, 220.0f },  { 3, 2, 330.0f },   { 50, 0, 97.0f },
                                           { 51, 3, 440.0f }, { 256, 1, 150.0f }, { 257, 2, 660.0f }, { 700, 0, 55.0f },
                                           { 1000, 3, 1200.0f } };
    auto snap = fullBus();
    snap.ekotid = 2;
    const double bpm = 900.0; // a short echo, so repeats come back within the test
    const auto input = noise (3000, 5);

    BusEffects single, runs;
    for (auto* fx : { &single, &runs })
        fx->prepare (rate);

    std::vector<float> expectedLeft (input.size()), expectedRight (input.size());
    size_t next = 0;
    for (size_t i = 0; i < input.size(); ++i)
    {
        for (; next < strikes.size() && strikes[next].sample == i; ++next)
            applyStrike (single, strikes[next]);
        float l = input[i], r = -0.5f * input[i];
        processSample (single, l, r, snap, bpm, glowAt (i));
        expectedLeft[i] = l;
        expectedRight[i] = r;
    }

    std::vector<float> left, right;
    const auto finish = [&]
    {
        const int n = runs.collected();
        runs.processRun (snap, bpm);
        left.insert (left.end(), runs.runLeft.begin(), runs.runLeft.begin() + n);
        right.insert (right.end(), runs.runRight.begin(), runs.runRight.begin() + n);
    };
    next = 0;
    for (size_t i = 0; i < input.size(); ++i)
    {
        // A full run waits until this sample's strikes are in: they then
        // follow its last sample.
        for (; next < strikes.size() && strikes[next].sample == i; ++next)
            applyStrike (runs, strikes[next]);
        if (runs.collected() == runLength || ! runs.canCollect (1))
            finish();
        runs.collect (input[i], -0.5f * input[i], glowAt (i));
    }
    finish();

    ASSERT_EQ (left.size(), input.size());
    for (size_t i = 0; i < input.size(); ++i)
    {
        ASSERT_EQ (std::bit_cast<uint32_t> (left[i]), std::bit_cast<uint32_t> (expectedLeft[i])) << "sample " << i;
        ASSERT_EQ (std::bit_cast<uint32_t> (right[i]), std::bit_cast<uint32_t> (expectedRight[i])) << "sample " << i;
    }
    EXPECT_EQ (runs.sympathy.re, single.sympathy.re);
    EXPECT_EQ (runs.sympathy.im, single.sympathy.im);
    EXPECT_EQ (std::bit_cast<uint32_t> (runs.sub.amplitude), std::bit_cast<uint32_t> (single.sub.amplitude));
    EXPECT_EQ (runs.sparks.random, single.sparks.random);
    EXPECT_EQ (runs.echo.filter, single.echo.filter);
    EXPECT_EQ (runs.room.damp, single.room.damp);
}

INSTANTIATE_TEST_SUITE_P (Bus, BusEffectsRuns, ::testing::Values (RunCase { 1 }, RunCase { 3 }, RunCase { 64 }, RunCase { 256 }),
                          [] (const auto& testCase) { return "Run" + std::to_string (testCase.param.runLength); });

// A run takes no more samples than it holds, and no sample whose strikes could
// find their hooks' queue full.
TEST (BusEffects, RunRefusesWhatItCannotHold)
{
    BusEffects fx;
    fx.prepare (rate);
    EXPECT_TRUE (fx.canCollect (BusEffects::maxQueued));
    EXPECT_FALSE (fx.canCollect (BusEffects::maxQueued + 1));

    fx.collect (0.1f, 0.1f, 0.5f);
    for (int i = 0; i < 100; ++i)
        fx.spawnSparks (1.0f, 0.0f);
    EXPECT_TRUE (fx.canCollect (BusEffects::maxQueued - 100));
    EXPECT_FALSE (fx.canCollect (BusEffects::maxQueued - 99));

    for (int i = 1; i < BusEffects::maxRun; ++i)
        fx.collect (0.1f, 0.1f, 0.5f);
    EXPECT_FALSE (fx.canCollect (0));

    fx.processRun (fullBus(), 120.0);
    EXPECT_EQ (fx.collected(), 0);
    EXPECT_TRUE (fx.canCollect (BusEffects::maxQueued));
}

// Only a caller that broke the bound canCollect keeps can find a hook's queue
// full: the hook is then dropped, and with it a strike's ringing, so a debug
// build must stop there rather than let it pass unheard.
TEST (BusEffects, HookThatFindsItsQueueFullStopsADebugBuild)
{
    GTEST_FLAG_SET (death_test_style, "threadsafe");
    const std::pair<const char*, void (*) (BusEffects&)> hooks[] {
        { "retuneSympathy", [] (BusEffects& fx) { fx.retuneSympathy (1, 220.0f, 0.5f); } },
        { "triggerSub", [] (BusEffects& fx) { fx.triggerSub (110.0f, 0.8f, 0.5f); } },
        { "spawnSparks", [] (BusEffects& fx) { fx.spawnSparks (1.0f, 0.0f); } },
    };
    for (const auto& [name, hook] : hooks)
    {
        BusEffects fx;
        fx.prepare (rate);
        fx.collect (0.1f, 0.1f, 0.5f);
        for (int i = 0; i < BusEffects::maxQueued; ++i)
            hook (fx);
        EXPECT_FALSE (fx.canCollect (1)) << name;
        EXPECT_DEBUG_DEATH (hook (fx), "dropped") << name;
        // Where assertions are compiled out the hook is dropped and the run still finishes.
        fx.processRun (fullBus(), 120.0);
        EXPECT_TRUE (fx.canCollect (BusEffects::maxQueued)) << name;
    }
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
