/*
 * Exercises makeSnapshot, which reads the tree's raw parameter values into a ParamSnapshot record.
 * Tests write raw values either straight into the atomics, to reach values a parameter would never
 * hold, or through the parameters. They then check rounding, truncation, clamping, the bars and
 * gain conversions and the flag threshold. They also check the fallback to fresh defaults for
 * non-finite input, and that the result does not depend on what the record held before.
 */
#include "engine/BraxelProcessor.h"
#include "support/ExactFloat.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace
{
class SnapshotReaderTest : public ::testing::Test
{
protected:
    BraxelProcessor processor;

    // Writes a raw value straight into the tree's atomic, bypassing the
    // parameter's own clamping, as a broken host or a race could leave it.
    void poke (const char* id, float raw) { processor.parameters.getRawParameterValue (id)->store (raw); }

    // Unlike poke, this goes through the parameter's normalisation, so the raw value is one the
    // parameter can really hold.
    void set (const char* id, float raw)
    {
        auto* p = processor.parameters.getParameter (id);
        p->setValueNotifyingHost (p->convertTo0to1 (raw));
    }

    ParamSnapshot take()
    {
        // A fresh default record, so no result carries over from an earlier take.
        ParamSnapshot s;
        return processor.makeSnapshot (s);
    }
};

TEST_F (SnapshotReaderTest, HitsAreClampedToTheClampedSteps)
{
    // Steps are clamped to 1..16 first, then hits to 0..steps; 0.2/3 gives steps 1 and then hits
    // 1, and 5/16 gives 5/5.
    const struct { float steg, slag; int expectSteg, expectSlag; } cases[] {
        { 16, 16, 16, 16 }, { 5, 16, 5, 5 }, { 1, 0, 1, 0 },
        { 0.2f, 3, 1, 1 },   // below the range: steps clamp to 1 first
        { 40, 20, 16, 16 },  // above it
        { 7, -3, 7, 0 },
    };
    for (const auto& c : cases)
    {
        poke ("r2_steg", c.steg);
        poke ("r2_slag", c.slag);
        // smiths[1] is the record for the r2_ parameters.
        const auto s = take().smiths[1];
        EXPECT_EQ (s.steg, c.expectSteg) << c.steg << "/" << c.slag;
        EXPECT_EQ (s.slag, c.expectSlag) << c.steg << "/" << c.slag;
    }
}

TEST_F (SnapshotReaderTest, WholeNumbersRoundHalvesAwayFromZeroChoicesTruncate)
{
    // Whole numbers round halves away from zero (2026.5 becomes 2027), while choices truncate (3.9
    // becomes 3, and ekotid 4.5 becomes 4).
    const struct { const char* id; float raw; int ParamSnapshot::*global; int expected; } globals[] {
        { "seed", 2026.0f, &ParamSnapshot::seed, 2026 },
        { "seed", 2026.5f, &ParamSnapshot::seed, 2027 },
        { "seed", 2026.49f, &ParamSnapshot::seed, 2026 },
        { "skala", 3.9f, &ParamSnapshot::skala, 3 },
        { "grund", 11.99f, &ParamSnapshot::grund, 11 },
        { "ekotid", 4.5f, &ParamSnapshot::ekotid, 4 },
        { "keys", 1.7f, &ParamSnapshot::keys, 1 },
    };
    for (const auto& c : globals)
    {
        poke (c.id, c.raw);
        EXPECT_EQ (take().*(c.global), c.expected) << c.id << " " << c.raw;
    }

    poke ("r1_okt", -1.5f);
    // -1.5 rounds away from zero to -2, not to -1.
    EXPECT_EQ (take().smiths[0].okt, -2);
    poke ("r1_vrid", 2.5f);
    EXPECT_EQ (take().smiths[0].vrid, 3);
    poke ("r1_mat", 9.0f); // clamped into the material table
    EXPECT_EQ (take().smiths[0].mat, 5);
    poke ("r1_ham", -2.0f);
    // A negative choice is clamped to index 0.
    EXPECT_EQ (take().smiths[0].ham, 0);
    poke ("r1_takt", 3.99f);
    EXPECT_EQ (take().smiths[0].takt, 3);
}

TEST_F (SnapshotReaderTest, EttanBecomesBars)
{
    // The bar counts that ettan indices 0 to 4 must read as.
    const int bars[] { 0, 1, 2, 4, 8 };
    for (int i = 0; i < 5; ++i)
    {
        set ("ettan", (float) i);
        EXPECT_EQ (take().ettanBars, bars[i]);
    }
}

TEST_F (SnapshotReaderTest, VolumeBecomesLinearGain)
{
    // Gain is 10^(dB/20): -3 dB gives about 0.708 and +6 dB about 1.995.
    const struct { float db, gain; } cases[] { { -3.0f, 0.70795f }, { -30.0f, 0.031623f }, { 6.0f, 1.99526f }, { 0.0f, 1.0f } };
    for (const auto& c : cases)
    {
        set ("volym", c.db);
        EXPECT_NEAR (take().volymGain, c.gain, 1e-4f) << c.db;
    }
}

TEST_F (SnapshotReaderTest, FlagsAreTrueOnlyAboveHalf)
{
    // The threshold is strict: exactly 0.5 still reads as false.
    const struct { float raw; bool expected; } cases[] { { 0.5f, false }, { 0.51f, true }, { 1.0f, true }, { 0.0f, false } };
    for (const auto& c : cases)
    {
        poke ("harda", c.raw);
        poke ("r3_on", c.raw);
        const auto s = take();
        EXPECT_EQ (s.harda, c.expected) << c.raw;
        EXPECT_EQ (s.smiths[2].on, c.expected) << c.raw;
    }
}

TEST_F (SnapshotReaderTest, NonFiniteRawValuesTakeTheFreshValue)
{
    const float bad[] { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                        -std::numeric_limits<float>::infinity(), 3.0e30f };
    const ParamSnapshot fresh;
    for (const float v : bad)
    {
        // Every raw value in the tree gets the same bad value, across all four smiths and the
        // globals.
        for (int i = 0; i < numParams; ++i)
            processor.parameters.getRawParameterValue (paramIdAt (i))->store (v);
        const auto s = take();
        for (int n = 0; n < 4; ++n)
        {
            // Each smith is compared with smith 0's fresh value for these fields.
            EXPECT_EQ (s.smiths[(size_t) n].steg, fresh.smiths[0].steg);
            EXPECT_EQ (s.smiths[(size_t) n].vrid, fresh.smiths[0].vrid);
            EXPECT_EQ (s.smiths[(size_t) n].takt, fresh.smiths[0].takt);
            // pan is only required to come out finite here.
            EXPECT_TRUE (std::isfinite (s.smiths[(size_t) n].pan));
        }
        // 3.0e30 is finite but far outside int range, so the integer fields fall back as well.
        EXPECT_EQ (s.seed, fresh.seed);
        EXPECT_EQ (s.ettanBars, fresh.ettanBars);
        if (std::isfinite (v))
            continue; // a huge finite volume is a (silly) gain, not garbage
        EXPECT_FLOAT_EQ (s.volymGain, fresh.volymGain);
        EXPECT_FLOAT_EQ (s.kaos, fresh.kaos);
        EXPECT_EQ (s.harda, fresh.harda);
    }
}

TEST_F (SnapshotReaderTest, DoesNotDependOnWhatTheRecordHeld)
{
    // Garbage in fields the reader must overwrite; any field it skipped would then differ from a
    // fresh take.
    ParamSnapshot dirty;
    dirty.seed = -5;
    dirty.smiths[3].steg = 99;
    dirty.volymGain = 123.0f;
    processor.makeSnapshot (dirty);
    const auto clean = take();
    for (size_t n = 0; n < 4; ++n)
    {
        const auto& a = dirty.smiths[n];
        const auto& b = clean.smiths[n];
        EXPECT_TRUE (a.on == b.on && a.steg == b.steg && a.slag == b.slag && a.vrid == b.vrid && a.takt == b.takt
                     && a.mat == b.mat && a.ham == b.ham && a.toner == b.toner && a.omf == b.omf && a.okt == b.okt
                     && a.lag == b.lag && exactlyEqual (a.klang, b.klang) && exactlyEqual (a.ljus, b.ljus)
                     && exactlyEqual (a.studs, b.studs) && exactlyEqual (a.kedja, b.kedja)
                     && exactlyEqual (a.glid, b.glid) && exactlyEqual (a.pan, b.pan) && exactlyEqual (a.niva, b.niva))
            << "smith " << n;
    }
    EXPECT_EQ (dirty.seed, clean.seed);
    EXPECT_EQ (dirty.volymGain, clean.volymGain);
}
} // namespace
