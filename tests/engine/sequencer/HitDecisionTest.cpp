/*
 * Checks the step-level sequencer logic. locateStep turns a beat position and a step length into a
 * period, a step within it, a fraction and a bar-line flag. decideHit turns a smith, step and
 * period into a hit with ring position, hit number, loop index, degree, velocity and strike/ghost
 * flags. The tests cover Euclidean hit placement, ring restarts per ettan period, degenerate and
 * non-finite input, lag groups, and how kaos and harda change drops, ghosts and velocity.
 */
#include "engine/sequencer/Hash.h"
#include "engine/sequencer/HitDecision.h"
#include "engine/sequencer/NoteChoice.h"

#include <gtest/gtest.h>
#include <vector>

namespace
{
ParamSnapshot quietSnapshot()
{
    ParamSnapshot snap;
    snap.kaos = 0.0f;
    return snap;
}

// Scans one turn of the ring, steps 0 to steg − 1, all in period 0; a steg of zero or less gives
// an empty list.
std::vector<int64_t> hitPositions (const ParamSnapshot& snap, int smith)
{
    std::vector<int64_t> out;
    for (int64_t step = 0; step < snap.smiths[(size_t) smith].steg; ++step)
        if (decideHit (snap, smith, step, 0).isHit)
            out.push_back (step);
    return out;
}
} // namespace

TEST (HitDecision, RateBeats)
{
    // Indices 0 to 3 give 1/2, 1/4, 1/6 and 1/8 of a beat per step; out-of-range indices clamp to
    // the nearest end, so −1 acts as 0 and 9 as 3.
    EXPECT_EQ (rateBeats (0), 0.5);
    EXPECT_EQ (rateBeats (1), 0.25);
    EXPECT_EQ (rateBeats (2), 1.0 / 6.0);
    EXPECT_EQ (rateBeats (3), 0.125);
    EXPECT_EQ (rateBeats (-1), 0.5);
    EXPECT_EQ (rateBeats (9), 0.125);
}

TEST (HitDecision, EuclideanPatterns)
{
    struct Case { int32_t steps, hits, rotation; std::vector<int64_t> expected; };
    // Rotation moves every hit vrid steps later, modulo steg: −1 wraps to a shift of 15 and 17 to
    // a shift of 1 on a 16-step ring; 5 hits on 16 steps leave gaps of 4, 3, 3, 3, 3.
    const Case cases[] {
        { 16, 4, 0, { 0, 4, 8, 12 } },
        { 16, 4, 1, { 1, 5, 9, 13 } },
        { 16, 4, -1, { 3, 7, 11, 15 } },
        { 16, 4, 17, { 1, 5, 9, 13 } },
        { 16, 5, 0, { 0, 4, 7, 10, 13 } },
        { 5, 5, 2, { 0, 1, 2, 3, 4 } },
        { 8, 0, 0, {} },
        { 1, 1, 0, { 0 } },
    };
    for (const auto& c : cases)
    {
        auto snap = quietSnapshot();
        snap.smiths[0].steg = c.steps;
        snap.smiths[0].slag = c.hits;
        snap.smiths[0].vrid = c.rotation;
        EXPECT_EQ (hitPositions (snap, 0), c.expected) << c.steps << "/" << c.hits << " rot " << c.rotation;
    }
}

TEST (HitDecision, HitNumbersRunAcrossTurnsOfTheRing)
{
    auto snap = quietSnapshot();
    snap.smiths[0].steg = 16;
    snap.smiths[0].slag = 5;
    snap.smiths[0].toner = 3;
    // Hits of 5-on-16 fall at 0, 4, 7, 10, 13 and again at 16, 20, 23 on the second turn, so step
    // 16 is hit 5 and its loop index is 5 mod 3 = 2.
    const int64_t hitSteps[] { 0, 4, 7, 10, 13, 16, 20, 23 };
    for (int64_t i = 0; i < 8; ++i)
    {
        const auto d = decideHit (snap, 0, hitSteps[i], 0);
        ASSERT_TRUE (d.isHit);
        EXPECT_EQ (d.hitNo, i);
        EXPECT_EQ (d.loopIndex, i % 3);
    }
    // Negative steps (before the song start, "ettan" off) count as hit 0.
    EXPECT_EQ (decideHit (snap, 0, -16, 0).hitNo, 0);
}

// Both a zero and a negative steg give no hit, even with slag set and a negative step.
TEST (HitDecision, DegenerateRingsNeverHit)
{
    auto snap = quietSnapshot();
    snap.smiths[2].steg = 0;
    snap.smiths[2].slag = 3;
    EXPECT_FALSE (decideHit (snap, 2, 5, 0).isHit);
    snap.smiths[2].steg = -4;
    EXPECT_FALSE (decideHit (snap, 2, -7, 0).isHit);
}

// A 5-step ring at "1/16": with "ettan" every bar it restarts on each bar;
// with "ETTAN AV" it runs on across bars.
TEST (HitDecision, EttanRestartsTheRing)
{
    auto snap = quietSnapshot();
    snap.smiths[0].steg = 5;
    // A quarter-beat step puts 16 steps in a 4-beat bar, so the 5-step ring is cut short at g = 15
    // (15 mod 5 = 0) and restarts at 0 on g = 16, the next period.
    const double bps = rateBeats (1);

    snap.ettanBars = 1;
    std::vector<int64_t> positions;
    for (int g = 0; g < 32; ++g)
    {
        const auto where = locateStep (snap, g * bps, bps);
        positions.push_back (decideHit (snap, 0, where.step, where.period).ringPosition);
        EXPECT_EQ (where.period, g / 16);
        EXPECT_EQ (where.periodStart, 4.0 * (g / 16));
    }
    const std::vector<int64_t> perBar { 0, 1, 2, 3, 4, 0, 1, 2, 3, 4, 0, 1, 2, 3, 4, 0,
                                        0, 1, 2, 3, 4, 0, 1, 2, 3, 4, 0, 1, 2, 3, 4, 0 };
    EXPECT_EQ (positions, perBar);

    // With ettanBars at 0 the step keeps counting across bars (step equals g) and the ring runs on
    // as g mod 5, while the period still turns over every 64 steps, that is 16 beats.
    snap.ettanBars = 0;
    for (int g = 0; g < 64; ++g)
    {
        const auto where = locateStep (snap, g * bps, bps);
        EXPECT_EQ (where.step, g);
        EXPECT_EQ (where.period, g / 64);
        EXPECT_EQ (decideHit (snap, 0, where.step, where.period).ringPosition, g % 5);
    }
}

TEST (HitDecision, StepAndPeriodTurnOverTogether)
{
    ParamSnapshot snap;
    snap.ettanBars = 1;
    // Half-beat steps with 4-beat bars give 8 steps a bar.
    const double bps = 0.5;
    // A hair before the bar line (within the tolerance) is already the new
    // period's step 0, never the old period's last step.
    const auto early = locateStep (snap, 4.0 - 1e-9, bps);
    EXPECT_EQ (early.period, 1);
    EXPECT_EQ (early.step, 0);
    EXPECT_TRUE (early.onBarLine);
    // 1e-4 beats before the bar line is outside the tolerance, so it is still step 7 of period 0
    // (3.9999 / 0.5 rounds down to 7).
    const auto before = locateStep (snap, 4.0 - 1e-4, bps);
    EXPECT_EQ (before.period, 0);
    EXPECT_EQ (before.step, 7);
    EXPECT_FALSE (before.onBarLine);

    // Negative positions fall into negative periods with steps 0..7.
    const auto negative = locateStep (snap, -0.25, bps);
    EXPECT_EQ (negative.period, -1);
    EXPECT_EQ (negative.step, 7);
    EXPECT_NEAR (negative.fraction, 0.5, 1e-9);
}

// NaN, infinity and ±1e300 must still give a non-negative step that decideHit accepts, and a zero
// step length must give step 0.
TEST (HitDecision, UnusablePositionsAreSafe)
{
    ParamSnapshot snap;
    for (double p : { std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(), 1e300, -1e300 })
    {
        const auto where = locateStep (snap, p, 0.125);
        EXPECT_GE (where.step, 0);
        (void) decideHit (snap, 0, where.step, where.period);
    }
    EXPECT_EQ (locateStep (snap, 3.0, 0.0).step, 0);
}

// "harda" silences chaos: nothing dropped or doubled, and the velocity spread
// is +-0.06 around 1.0 (clamped) on position 0 and around 0.82 elsewhere.
TEST (HitDecision, HardaSilencesChaos)
{
    ParamSnapshot snap;
    snap.kaos = 1.0f;
    snap.harda = true;
    snap.smiths[0].steg = 4;
    snap.smiths[0].slag = 4;
    for (int64_t step = 0; step < 4000; ++step)
    {
        // The period changes every 7 steps, so any period-keyed chaos would show if harda let it
        // through.
        const auto d = decideHit (snap, 0, step, step / 7);
        ASSERT_TRUE (d.strikes);
        ASSERT_FALSE (d.ghost);
        if (d.ringPosition == 0)
        {
            ASSERT_GE (d.velocity, 0.94f);
            ASSERT_LE (d.velocity, 1.0f);
        }
        else
        {
            ASSERT_GE (d.velocity, 0.76f);
            ASSERT_LE (d.velocity, 0.88f);
        }
    }
}

// vrid 1 makes ring position 1 the first hit of the turned pattern; it is checked separately and
// left out of the counts, leaving 15000 samples for the rate estimates.
TEST (HitDecision, ChaosDropsGhostsAndSpreads)
{
    ParamSnapshot snap;
    snap.kaos = 1.0f;
    snap.smiths[0].steg = 16;
    snap.smiths[0].slag = 16;
    snap.smiths[0].vrid = 1;
    int dropped = 0, ghosts = 0, total = 0;
    float low = 1.0f, high = 0.0f;
    for (int64_t step = 0; step < 16000; ++step)
    {
        const auto d = decideHit (snap, 0, step, step / 64);
        if (d.ringPosition == 1)
        {
            ASSERT_TRUE (d.strikes) << "the first hit of the turned pattern is never dropped";
            continue;
        }
        ++total;
        dropped += d.strikes ? 0 : 1;
        ghosts += d.ghost ? 1 : 0;
        if (d.ringPosition != 0)
        {
            low = std::min (low, d.velocity);
            high = std::max (high, d.velocity);
        }
        // The drop is exactly the keyed hash test.
        const bool expectDrop = 0.28f > hashUnit ((uint32_t) snap.seed ^ 0x51u, 0, hashKey (d.hitNo), hashKey (step / 64));
        ASSERT_EQ (! d.strikes, expectDrop);
    }
    EXPECT_NEAR (dropped / double (total), 0.28, 0.02);
    EXPECT_NEAR (ghosts / double (total), 0.18, 0.02);
    EXPECT_NEAR (low, 0.82f - 0.21f, 0.01f);
    // 0.82 + 0.21 is 1.03, so the upper end is expected clamped to 1.0.
    EXPECT_NEAR (high, 0.82f + 0.21f > 1.0f ? 1.0f : 0.82f + 0.21f, 0.01f);
}

TEST (HitDecision, GroupsTakeTurnsByHitNumber)
{
    auto snap = quietSnapshot();
    // Setting every lag to 0 first means only the three smiths set below join a group.
    for (auto& s : snap.smiths)
        s.lag = 0;
    snap.smiths[0].lag = 1;
    snap.smiths[2].lag = 1;
    snap.smiths[3].lag = 2; // alone in "LAG B": plays everything
    for (int64_t step = 0; step < 64; step += 4)
    {
        const auto a = decideHit (snap, 0, step, 0);
        const auto c = decideHit (snap, 2, step, 0);
        const auto d = decideHit (snap, 3, step, 0);
        // Smiths 0 and 2 share lag 1 and alternate by hit number: smith 0 plays even hit numbers,
        // smith 2 odd ones.
        EXPECT_EQ (a.strikes, a.hitNo % 2 == 0);
        EXPECT_EQ (c.strikes, c.hitNo % 2 == 1);
        EXPECT_TRUE (d.strikes);
    }
    // A member that is off leaves the group.
    snap.smiths[2].on = false;
    // With smith 2 off, smith 0 is alone in its group and plays step 4 as well.
    EXPECT_TRUE (decideHit (snap, 0, 4, 0).strikes);
}

TEST (HitDecision, DegreeIsTheLoopValueOfThePeriod)
{
    ParamSnapshot snap;
    // dejavu at 0 lets the loop change between periods, so matching loopValue in each of the 20
    // periods ties the degree to the period it is played in.
    snap.dejavu = 0.0f;
    snap.smiths[1].omf = 12;
    for (int64_t period = 0; period < 20; ++period)
    {
        const auto d = decideHit (snap, 1, 4, period);
        ASSERT_TRUE (d.isHit);
        EXPECT_EQ (d.degree, loopValue (1, d.loopIndex, period, snap));
    }
}
