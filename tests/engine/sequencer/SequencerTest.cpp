/*
 * Drives a full engine through EngineRig, rendering blocks of samples and reading back its
 * counters (hitCount, lastNote, transposition, doubleSpeed, glowLevel) and its voices. The tests
 * cover velocity under kaos, bounce timing and count from studs, chaining through kedja, the
 * bounded queue of pending strikes, keyboard transposition and held chords, play mode, the note
 * gestures on keys 24 to 27, and how a step already under way is used up after a start, stop or
 * jump.
 */
#include "support/EngineRig.h"

#include "engine/sequencer/Hash.h"
#include "engine/sequencer/HitDecision.h"
#include "engine/sequencer/NoteChoice.h"

#include <cmath>
#include <gtest/gtest.h>

namespace
{

// 120 BPM at 48 kHz: a "1/16" step is 6000 samples.
constexpr int64_t step16 = 6000;
} // namespace

TEST (Sequencer, VelocityStaysInRange)
{
    EngineRig rig;
    rig.snap.kaos = 1.0f;
    rig.snap.smiths[0].slag = 16;
    float low = 1.0f, high = 0.0f;
    // Each step-long render produces one hit, whose voice newestVoice returns.
    for (int i = 0; i < 64; ++i)
    {
        rig.render (step16, step16);
        const float v = rig.newestVoice().params.velocity;
        low = std::min (low, v);
        high = std::max (high, v);
    }
    EXPECT_GE (low, 0.45f);
    EXPECT_LE (high, 1.0f);
    // The low end must fall below 0.7 so kaos is shown to widen the spread, not only to stay
    // inside it.
    EXPECT_LT (low, 0.7f);
}

// "studs" 1: five bounces at 0.5, 0.81, 1.0022, 1.1214 and 1.1952 steps
// after the hit, each at 0.62 of the previous velocity.
TEST (Sequencer, BouncesFollowTheHit)
{
    EngineRig rig;
    rig.snap.smiths[0].steg = 16;
    rig.snap.smiths[0].slag = 1;
    rig.snap.smiths[0].studs = 1.0f;

    std::vector<int64_t> samples;
    std::vector<float> velocities;
    // Rendering one sample per call lets the exact sample of every strike be caught from a change
    // in hitCount.
    for (int64_t i = 0; i < 2 * step16; ++i)
    {
        const auto before = rig.engine->hitCount[0].load();
        rig.render (1, 1);
        if (rig.engine->hitCount[0].load() != before)
        {
            samples.push_back (i);
            velocities.push_back (rig.newestVoice().params.velocity);
        }
    }
    // The step times above times 6000 samples: 0.5 gives 3000, 0.81 gives 4860, 1.0022 gives 6013,
    // 1.1214 gives 6728 and 1.1952 gives 7171.
    const std::vector<int64_t> expected { 0, 3000, 4860, 6013, 6728, 7171 };
    EXPECT_EQ (samples, expected);
    ASSERT_EQ (velocities.size(), 6u);
    // Successive powers of 0.62.
    const float factors[] { 1.0f, 0.62f, 0.3844f, 0.238328f, 0.147763f, 0.0916132f };
    for (size_t k = 0; k < 6; ++k)
        EXPECT_NEAR (velocities[k], velocities[0] * factors[k], 1e-5f) << k;
}

TEST (Sequencer, BounceCountRoundsHalvesAway)
{
    struct Case { float studs; uint32_t strikes; };
    // The counts fit five bounces times studs, rounded half away from zero, plus the hit itself:
    // 0.1 gives 0.5 → 1 bounce (2 strikes), 0.5 gives 2.5 → 3 (4), 0.9 gives 4.5 → 5 (6).
    for (const auto c : { Case { 0.0f, 1 }, { 0.05f, 1 }, { 0.1f, 2 }, { 0.5f, 4 }, { 0.9f, 6 }, { 1.0f, 6 } })
    {
        EngineRig rig;
        rig.snap.smiths[0].slag = 1;
        rig.snap.smiths[0].studs = c.studs;
        rig.render (2 * step16, 512);
        EXPECT_EQ (rig.engine->hitCount[0].load(), c.strikes) << "studs " << c.studs;
    }
}

TEST (Sequencer, ChainFromSmithFourLandsOnSmithOneOnce)
{
    EngineRig rig;
    auto& s = rig.snap;
    s.smiths[3].slag = 1;
    s.smiths[3].kedja = 1.0f; // above every hash value: always chains
    s.smiths[0].kedja = 1.0f; // would chain on, but chained strikes never chain
    s.smiths[0].studs = 1.0f; // nor bounce

    const auto samples = rig.strikeSamples (0, 3 * step16);
    // The chained strike reaches smith 1 (index 0) one 1/16 step after smith 4's hit, and smith 2
    // stays silent.
    EXPECT_EQ (samples, (std::vector<int64_t> { step16 }));
    EXPECT_EQ (rig.engine->hitCount[1].load(), 0u);
    EXPECT_EQ (rig.engine->hitCount[3].load(), 1u);
    // The chained note uses smith 1's own loop value for the loop index it recorded, not smith 4's
    // pitch.
    const auto degree = loopValue (0, rig.engine->lastLoopIndex[0], 0, s);
    EXPECT_EQ (rig.engine->lastNote[0].load(), (int32_t) degreeToPitch (0, degree, 0, false, s));
}

TEST (Sequencer, ChainToASmithThatIsOffDoesNothing)
{
    EngineRig rig;
    rig.snap.smiths[3].slag = 1;
    rig.snap.smiths[3].kedja = 1.0f;
    rig.snap.smiths[0].on = false;
    rig.render (3 * step16, 256);
    EXPECT_EQ (rig.engine->hitCount[0].load(), 0u);
}

TEST (Sequencer, FullQueueDropsFurtherStrikes)
{
    EngineRig rig;
    // With the transport stopped only the direct strikes below play.
    rig.playing = false;
    rig.snap.smiths[2].studs = 1.0f;
    for (int i = 0; i < 30; ++i)
        rig.engine->strike (2, 60.0f, 1.0f, 0, rig.snap, 1000.0f, true);
    EXPECT_EQ (rig.engine->pendingCount, ForgeEngine::maxPending);
    rig.render (4000, 512);
    // 30 strikes ask for 150 bounces at studs 1, but only maxPending of them fit; the 128 queued
    // bounces play and the rest are dropped.
    EXPECT_EQ (rig.engine->hitCount[2].load(), 30u + 128u);
    EXPECT_EQ (rig.engine->pendingCount, 0);
}

TEST (Sequencer, PendingStrikeOfASmithSwitchedOffIsDropped)
{
    EngineRig rig;
    rig.playing = false;
    rig.snap.smiths[1].studs = 1.0f;
    rig.engine->strike (1, 60.0f, 1.0f, 0, rig.snap, 1000.0f, true);
    rig.snap.smiths[1].on = false;
    rig.render (4000, 512);
    // Only the direct strike counts; its queued bounces are discarded once smith 2 is off, and the
    // queue still empties.
    EXPECT_EQ (rig.engine->hitCount[1].load(), 1u);
    EXPECT_EQ (rig.engine->pendingCount, 0);
}

TEST (Sequencer, TransposeFollowsTheLowestHeldKey)
{
    EngineRig rig;
    rig.snap.keys = 0;
    rig.snap.grund = 5;
    struct Step { std::vector<NoteEvent> events; int32_t transpose; std::vector<int32_t> chord; };
    // The expected transpositions fit (lowest key − grund) mod 12 folded into −5..6: 48 gives 43 →
    // 7 → −5, 53 gives 0, 47 gives 42 → 6; releasing every key returns to 0, and a single key
    // holds no chord.
    const Step steps[] {
        { { note (0, 48, true) }, -5, {} },
        { { note (0, 48, false), note (0, 53, true) }, 0, {} },
        { { note (0, 53, false), note (0, 47, true) }, 6, {} },
        { { note (0, 47, false) }, 0, {} },
        { { note (0, 48, true), note (0, 52, true), note (0, 55, true) }, -5, { 0, 4, 7 } },
        { { note (0, 36, true), note (0, 37, true), note (0, 40, true), note (0, 41, true) }, -5, { 0, 1, 4, 5, 12 } },
    };
    for (const auto& st : steps)
    {
        rig.render (16, 16, st.events);
        EXPECT_EQ (rig.engine->transposition.load(), st.transpose);
        const std::vector<int32_t> chord (rig.engine->heldChord.begin(),
                                          rig.engine->heldChord.begin() + rig.engine->heldChordSize);
        EXPECT_EQ (chord, st.chord);
    }

    // A held chord replaces the "ackord" chord of new voices.
    const auto params = rig.engine->makeVoiceParams (0, 60.0f, 1.0f, rig.snap, 0.2f);
    ASSERT_EQ (params.chordSize, 5);
    EXPECT_EQ (params.chord[4], 12);
}

TEST (Sequencer, TranspositionMovesSequencerNotes)
{
    EngineRig rig;
    rig.snap.keys = 0;
    rig.snap.smiths[0].slag = 16;
    // Key 48 is held while step 0 plays, so its note is transposed by −5.
    rig.render (step16, step16, { note (0, 48, true) });
    const int32_t transposed = rig.engine->lastNote[0].load();
    rig.render (step16, step16, { note (0, 48, false), note (0, 53, true) });
    // By step 16 key 53 is held, so that hit plays untransposed.
    rig.render (step16 * 15, step16);
    const auto hit = decideHit (rig.snap, 0, 16, 0);
    EXPECT_EQ (rig.engine->lastNote[0].load(), (int32_t) degreeToPitch (0, hit.degree, 0, false, rig.snap));
    const auto first = decideHit (rig.snap, 0, 0, 0);
    EXPECT_EQ (transposed, (int32_t) degreeToPitch (0, first.degree, -5, false, rig.snap));
}

TEST (Sequencer, PlayModeCyclesTheKeyboardVoices)
{
    EngineRig rig;
    rig.snap.keys = 1;
    // In play mode each note-on takes the next of voices 24 to 31 and wraps back to 24; a velocity
    // of 0.1 comes out as 0.3 while 0.9 passes through.
    rig.snap.spel = 7; // clamped to smith 4
    const int expected[] { 24, 25, 26, 27, 28, 29, 30, 31, 24, 25 };
    for (int k = 0; k < 10; ++k)
    {
        rig.render (1, 1, { note (0, 60 + k, true, k == 0 ? 0.1f : 0.9f) });
        const auto& v = rig.newestVoice();
        EXPECT_EQ (&v - rig.engine->voices.data(), expected[k]);
        EXPECT_EQ (v.smith, 3);
        EXPECT_EQ (v.params.pitch, (float) (60 + k));
        EXPECT_EQ (v.params.velocity, k == 0 ? 0.3f : 0.9f);
    }
    rig.render (1, 1, { note (0, 60, false) });
    // Ten voices were started, yet none counts as a smith hit and play-mode keys leave the
    // transposition at 0.
    EXPECT_EQ (rig.engine->voiceSerial, 10);
    for (const auto& count : rig.engine->hitCount)
        EXPECT_EQ (count.load(), 0u);
    EXPECT_EQ (rig.engine->transposition.load(), 0);
}

TEST (Sequencer, GestureBarsOnlyKeepsEveryDownbeat)
{
    // 97 BPM at 44.1 kHz: bar lines fall between samples.
    EngineRig rig (44100.0, 97.0);
    rig.snap.ettanBars = 1;
    rig.snap.smiths[0].takt = 2; // "1/16T": 24 steps a bar
    rig.snap.smiths[0].steg = 16;
    rig.snap.smiths[0].slag = 16;
    const int bars = 40;
    // About 109113.4 samples a bar; rendering 100 samples short of 40 bars leaves exactly 40
    // downbeats, bars 0 to 39, with key 24 held from the start.
    const double samplesPerBar = 4.0 * 60.0 / 97.0 * 44100.0;
    rig.render ((int64_t) (samplesPerBar * bars) - 100, 4096, { note (0, 24, true) });
    EXPECT_EQ (rig.engine->hitCount[0].load(), (uint32_t) bars);
}

TEST (Sequencer, GestureDoubleSpeedFromTheSampleOfTheNote)
{
    EngineRig rig;
    rig.snap.smiths[0].slag = 16;
    // The note lands half-way into a doubled step, which is used up; from
    // then on the steps are 3000 samples long.
    const auto samples = rig.strikeSamples (0, 4 * step16, { note (2 * step16 + 1500, 25, true) });
    // The note at sample 13500 falls half-way into the doubled step 12000 to 15000, which the
    // normal hit at 12000 has already used, so the next strike is at 15000 and the steps stay 3000
    // long.
    const std::vector<int64_t> expected { 0, step16, 2 * step16, 2 * step16 + 3000, 3 * step16, 3 * step16 + 3000 };
    EXPECT_EQ (samples, expected);

    rig.render (1, 1);
    EXPECT_TRUE (rig.engine->doubleSpeed.load());
}

TEST (Sequencer, GestureGlowRaisesTheTargetFromTheNextCall)
{
    EngineRig rig;
    rig.snap.glod = 0.5f;
    rig.render (4800, 4800, { note (0, 26, true) });
    // glod 0.5 is the level during the call that holds key 26; the raised target only shows over
    // the next 4800 samples.
    EXPECT_EQ (rig.engine->glowLevel, 0.5f);
    rig.render (4800, 4800);
    EXPECT_GT (rig.engine->glowLevel, 0.9f);
}

TEST (Sequencer, GestureHardenQuenchesSoundingVoices)
{
    EngineRig rig;
    rig.render (4, 4, { note (0, 27, true) });
    // Pressing key 27 with no voice sounding leaves every voice's hardning at 0.
    for (const auto& v : rig.engine->voices)
        EXPECT_EQ (v.params.hardning, 0.0f);

    rig.snap.hardning = 0.2f;
    rig.engine->strike (0, 60.0f, 1.0f, 0, rig.snap, 6000.0f, true);
    const auto& v = rig.newestVoice();
    ASSERT_TRUE (v.sounding);
    EXPECT_EQ (v.params.hardning, 0.2f);
    // Releasing and pressing key 27 again in one block sets the sounding voice's hardning to 0.85.
    rig.render (1, 1, { note (0, 27, false), note (0, 27, true) });
    EXPECT_EQ (v.params.hardning, 0.85f);
}

TEST (Sequencer, LateStepsAreUsedUpWithoutAHit)
{
    EngineRig rig;
    rig.snap.smiths[0].slag = 16;
    auto& engine = *rig.engine;
    float l[step16], r[step16];

    // Starting half-way into step 0: step 0 is used up, step 1 strikes.
    engine.render (rig.snap, 120.0, 0.125, true, l, r, (int) step16, nullptr, 0);
    EXPECT_EQ (engine.hitCount[0].load(), 1u);
    EXPECT_EQ (engine.lastStep[0], 1);

    // Stopping and restarting inside the same step does not replay it.
    engine.render (rig.snap, 120.0, 0.3, false, l, r, 100, nullptr, 0);
    // 0.26 beats is still inside step 1 (0.25 to 0.5), which has already played.
    engine.render (rig.snap, 120.0, 0.26, true, l, r, 100, nullptr, 0);
    EXPECT_EQ (engine.hitCount[0].load(), 1u);

    // A jump back to the start of step 0 plays it.
    engine.render (rig.snap, 120.0, 0.0, true, l, r, 100, nullptr, 0);
    EXPECT_EQ (engine.hitCount[0].load(), 2u);
}
