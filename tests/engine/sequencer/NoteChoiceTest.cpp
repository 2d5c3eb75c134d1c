/*
 * Tests the note-choice helpers. adjustedHits scales a smith's hit count by a 0 to 1 control,
 * pickDegree maps a unit value onto a degree within the smith's omf range for the current skala,
 * degreeToPitch turns a degree into a pitch per smith with transpose and an up flag, and loopValue
 * gives the degree a loop index holds in a period under dejavu and harda.
 */
#include "engine/sequencer/Hash.h"
#include "engine/sequencer/NoteChoice.h"

#include <gtest/gtest.h>

TEST (NoteChoice, AdjustedHits)
{
    struct Case { int32_t steps, hits; float x; int32_t expected; };
    // x = 0.5 keeps slag as set, 1.0 raises it and 0.0 lowers it; a full ring stays full and 4/0
    // at x = 1 still gets one hit.
    const Case cases[] {
        { 16, 5, 0.5f, 5 }, { 16, 5, 1.0f, 8 }, { 16, 5, 0.0f, 2 },
        { 7, 3, 1.0f, 4 },  { 16, 16, 1.0f, 16 }, { 16, 0, 0.0f, 0 },
        { 1, 1, 0.0f, 1 },  { 4, 0, 1.0f, 1 },
    };
    for (const auto& c : cases)
    {
        SmithSettings s;
        s.steg = c.steps;
        s.slag = c.hits;
        EXPECT_EQ (adjustedHits (s, c.x), c.expected) << c.steps << "/" << c.hits << " x=" << c.x;
    }
}

TEST (NoteChoice, PickDegree)
{
    struct Case { int32_t scale, range; float r; int32_t expected; };
    // A range of 0 or less always gives degree 0, and r just below 1 still stays inside a range of
    // 5 (degree 4).
    const Case cases[] {
        { 0, 5, 0.27f, 0 },  { 0, 5, 0.30f, 4 },  { 0, 3, 0.30f, 0 },  { 6, 5, 0.41f, 0 },
        { 6, 5, 0.30f, 0 },  { 0, 5, 0.99f, 4 },  { 0, 0, 0.99f, 0 },  { 0, -2, 0.6f, 0 },
        { 0, 5, 0.9999999f, 4 },
        // Values of the hash grid where 32-bit arithmetic and a double version disagree.
        { 0, 7, float (0x95F15F) * 5.9604645e-8f, 2 },
        { 0, 12, float (0x844444) * 5.9604645e-8f, 2 },
        { 0, 12, float (0xB5C28F) * 5.9604645e-8f, 6 },
    };
    for (const auto& c : cases)
    {
        ParamSnapshot snap;
        snap.skala = c.scale;
        SmithSettings s;
        s.omf = c.range;
        EXPECT_EQ (pickDegree (s, snap, c.r), c.expected) << "scale " << c.scale << " range " << c.range << " r " << c.r;
    }
}

TEST (NoteChoice, DegreeToPitch)
{
    struct Case { int32_t scale, smith, degree, transpose; bool up; float expected; };
    // Scale 0 is 0, 2, 3, 5, 7, 8, 10 (see MusicalTablesTest): degree 7 is one octave above 41,
    // giving 53, and degree −1 wraps to interval 10 one octave down, 41 + 10 − 12 = 39, and −8 to
    // 39 − 12 = 27.
    const Case cases[] {
        { 0, 0, 0, 0, false, 41.0f },  { 0, 0, 7, 0, false, 53.0f },  { 5, 0, 3, 0, false, 60.0f },
        { 0, 0, -1, 0, false, 39.0f }, { 0, 0, -8, 0, false, 27.0f }, { 0, 1, 0, 0, true, 77.0f },
        { 0, 2, 2, -5, false, 51.0f }, { 0, 9, 0, 0, false, 65.0f },
    };
    for (const auto& c : cases)
    {
        ParamSnapshot snap;
        snap.skala = c.scale;
        EXPECT_EQ (degreeToPitch (c.smith, c.degree, c.transpose, c.up, snap), c.expected)
            << "smith " << c.smith << " degree " << c.degree;
    }
}

TEST (NoteChoice, LoopValueDejaVuAndHarda)
{
    ParamSnapshot snap;
    snap.smiths[0].omf = 12;

    // dejavu at 1 repeats period 0's loop in every later period, for all 8 loop indices.
    snap.dejavu = 1.0f;
    for (int index = 0; index < 8; ++index)
        for (int64_t period = 1; period < 50; ++period)
            ASSERT_EQ (loopValue (0, index, period, snap), loopValue (0, index, 0, snap));

    // Without deja vu the loop is renewed in most periods ...
    snap.dejavu = 0.0f;
    int changed = 0;
    for (int64_t period = 1; period < 50; ++period)
        changed += loopValue (0, 3, period, snap) != loopValue (0, 3, 0, snap) ? 1 : 0;
    // More than 25 of the 49 later periods must differ from period 0.
    EXPECT_GT (changed, 25);

    // ... and "harda" freezes it whatever "dejavu" says.
    snap.harda = true;
    for (int64_t period = 1; period < 50; ++period)
        ASSERT_EQ (loopValue (0, 3, period, snap), loopValue (0, 3, 0, snap));

    // The lasting value is the hash of key d = 1.
    ParamSnapshot fresh;
    fresh.harda = true;
    // The period, 77 here, plays no part in the key once harda is on.
    EXPECT_EQ (loopValue (1, 2, 77, fresh),
               pickDegree (fresh.smiths[1], fresh, hashUnit ((uint32_t) fresh.seed, 1, 2, 1)));
}
