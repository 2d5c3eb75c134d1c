/*
 * Tests ForgeEngine directly, mostly through EngineRig, which holds an engine, a ParamSnapshot and
 * the transport, renders a total length in blocks of a chosen size and collects the output in left
 * and right. The tests check preparation and defaults, zero-length and invalid-transport renders,
 * sample-exact strike timing at even and awkward tempos, and step boundaries traced with
 * locateStep. They also check identical output for every block size, queued bounces, the output
 * ceiling and rendering without allocation. Further cases cover the silent whole-block path
 * against the sample-by-sample path, and the clock of smiths that are off. Tests that compare runs
 * build a fresh rig for each, so no state carries over.
 */
#include "support/AllocationCounter.h"
#include "support/EngineRig.h"

#include "engine/sequencer/HitDecision.h"
#include "support/ExactFloat.h"

#include <bit>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <vector>

// Preparing sets the rate on the engine and on every voice, marks each smith's last step with the
// int64 minimum, and sets the starting glow and output gain.
TEST (ForgeEngine, PrepareSizesAndResets)
{
    EngineRig rig (44100.0);
    EXPECT_EQ (rig.engine->sampleRate, 44100.0);
    for (const auto& v : rig.engine->voices)
        EXPECT_EQ (v.sampleRate, 44100.0f);
    EXPECT_EQ (rig.engine->lastStep[0], std::numeric_limits<int64_t>::min());
    EXPECT_EQ (rig.engine->glowLevel, 0.5f);
    EXPECT_EQ (rig.engine->outputGain, 0.7f);
}

TEST (ForgeEngine, ZeroSamplesChangesNothing)
{
    EngineRig rig;
    // Rendering zero samples with null buffers publishes nothing: position, tempo and playing keep
    // their initial 0, 120 and false although 90 BPM and ppq 12 were passed.
    rig.engine->render (rig.snap, 90.0, 12.0, true, nullptr, nullptr, 0, nullptr, 0);
    EXPECT_EQ (rig.engine->position.load(), 0.0);
    EXPECT_EQ (rig.engine->tempo.load(), 120.0);
    EXPECT_FALSE (rig.engine->playing.load());
}

TEST (ForgeEngine, PublishesTransportAtStartAndKeysAtEnd)
{
    EngineRig rig;
    rig.startPpq = 3.5;
    // One block of four samples: the two note-ons at offset 0 apply, with 26 coming last, while
    // the event at offset 5 lies beyond the block.
    rig.render (4, 4, { note (0, 24, true), note (0, 26, true), note (5, 27, true) });
    EXPECT_EQ (rig.engine->position.load(), 3.5);
    EXPECT_EQ (rig.engine->tempo.load(), 120.0);
    EXPECT_TRUE (rig.engine->playing.load());
    EXPECT_EQ (rig.engine->gestureNote.load(), 26);
    EXPECT_FALSE (rig.engine->heldKeys[27]) << "an event at or past the block's end never applies";

    rig.render (4, 4, { note (0, 24, false), note (1, 26, false) });
    EXPECT_EQ (rig.engine->gestureNote.load(), -1);
}

TEST (ForgeEngine, RenderBeforePrepareOrWithBadTransportIsSafe)
{
    ForgeEngine fresh;
    ParamSnapshot snap;
    float l[64], r[64];
    std::fill (l, l + 64, 5.0f);
    std::fill (r, r + 64, 5.0f);
    // An engine that was never prepared overwrites buffers filled with 5.0 with zeros.
    fresh.render (snap, 120.0, 0.0, true, l, r, 64, nullptr, 0);
    for (int i = 0; i < 64; ++i)
        ASSERT_TRUE (isZero (l[i]) && isZero (r[i]));

    EngineRig rig;
    rig.snap.smiths[0].slag = 4;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The transports tried are a NaN, negative or zero tempo, and a NaN, infinite or huge ppq;
    // every output sample must stay finite and within ±1.
    for (auto [bpm, ppq] : { std::pair { nan, 0.0 }, { -5.0, 0.0 }, { 0.0, 1.0 }, { 120.0, nan },
                             { 120.0, std::numeric_limits<double>::infinity() }, { 120.0, 1e300 } })
    {
        rig.engine->render (rig.snap, bpm, ppq, true, l, r, 64, nullptr, 0);
        for (int i = 0; i < 64; ++i)
            ASSERT_TRUE (std::isfinite (l[i]) && std::abs (l[i]) <= 1.0f);
    }
}

// At 120 BPM and 48 kHz a "1/16" step is exactly 6000 samples, so every
// hit's sample is known in advance.
TEST (ForgeEngine, HitsStartOnTheSampleOfTheirStep)
{
    EngineRig rig;
    rig.snap.smiths[1].slag = 4;
    rig.snap.smiths[1].vrid = 1;
    // 120 BPM at 48 kHz is 24000 samples per beat, so a step of a quarter beat is 6000; the
    // expected hits sit 24000 apart, every fourth step, starting at step 1.
    const auto samples = rig.strikeSamples (1, 6000 * 40);
    const std::vector<int64_t> expected { 6000, 30000, 54000, 78000, 102000, 126000, 150000, 174000,
                                          198000, 222000 };
    EXPECT_EQ (samples, expected);
}

// At an awkward tempo step starts fall between samples: the hit comes on the
// first sample at or after the step's start.
TEST (ForgeEngine, HitsAtAwkwardTempoLandOnTheFirstSampleOfTheStep)
{
    EngineRig rig (44100.0, 97.0);
    rig.snap.ettanBars = 1;
    rig.snap.smiths[0].takt = 0;
    rig.snap.smiths[0].steg = 8;
    rig.snap.smiths[0].slag = 8;
    // Half a beat at 97 BPM and 44.1 kHz is about 13639.18 samples, so step starts seldom fall on
    // a whole sample.
    const double samplesPerStep = 0.5 * 60.0 / 97.0 * 44100.0;
    const auto samples = rig.strikeSamples (0, (int64_t) (samplesPerStep * 40));
    ASSERT_EQ (samples.size(), 40u);
    for (size_t k = 0; k < samples.size(); ++k)
    {
        const double start = (double) k * samplesPerStep;
        // Each hit must lie in [start, start + 1), with 1e-3 of slack for rounding.
        EXPECT_GE ((double) samples[k], start - 1e-3) << k;
        EXPECT_LT ((double) samples[k], start + 1.0) << k;
    }
}

TEST (ForgeEngine, NoDoubleStrikeAcrossPeriodBoundaries)
{
    // Every step of a full ring strikes once, over many bars at a tempo whose
    // bar lines never fall on a sample.
    EngineRig rig (44100.0, 97.0);
    rig.snap.ettanBars = 1;
    rig.snap.smiths[0].takt = 0;
    rig.snap.smiths[0].steg = 8;
    rig.snap.smiths[0].slag = 8;
    const int bars = 60;
    // About 109113.4 samples per bar; stopping 1000 samples short of bar 60's end keeps the next
    // bar's first hit out, so exactly 480 hits are expected.
    const double samplesPerBar = 4.0 * 60.0 / 97.0 * 44100.0;
    rig.render ((int64_t) std::ceil (samplesPerBar * bars) - 1000, 4096);
    EXPECT_EQ (rig.engine->hitCount[0].load(), (uint32_t) (bars * 8));

    // The same across thousands of boundaries, sample by sample around each.
    ParamSnapshot snap;
    snap.ettanBars = 1;
    // Beats per sample at 97 BPM and 44.1 kHz.
    const double b = 97.0 / 60.0 / 44100.0;
    // Step lengths in beats; 1/6 has no exact binary form, which puts the rounding under test.
    for (const double bps : { 0.5, 0.25, 1.0 / 6.0, 0.125 })
    {
        for (int64_t bar = 1; bar < 4000; ++bar)
        {
            // The sample nearest the bar line, taking four beats per bar as the test does.
            const auto centre = (int64_t) std::llround (4.0 * (double) bar / b);
            auto previous = locateStep (snap, (double) (centre - 3) * b, bps);
            int changes = 0;
            // Across the six samples around the line, globalStep must rise exactly once and by
            // one, into step 0 of that bar's period, and step 0 must hold exactly when the period
            // equals the bar.
            for (int64_t i = centre - 2; i <= centre + 3; ++i)
            {
                const auto now = locateStep (snap, (double) i * b, bps);
                if (now.globalStep != previous.globalStep)
                {
                    ++changes;
                    ASSERT_EQ (now.globalStep, previous.globalStep + 1);
                    ASSERT_EQ (now.step, 0) << "bar " << bar;
                    ASSERT_EQ (now.period, bar);
                }
                ASSERT_EQ (now.step == 0, now.period == bar) << "bar " << bar << " sample " << i;
                previous = now;
            }
            ASSERT_EQ (changes, 1) << "bar " << bar;
        }
    }
}

TEST (ForgeEngine, SameOutputForEveryBlockSize)
{
    // A fresh rig for each run, so no state from an earlier render leaks into the comparison.
    auto makeRig = [] {
        auto rig = std::make_unique<EngineRig> (44100.0, 133.0);
        auto& s = rig->snap;
        s.kaos = 0.6f;
        s.ettanBars = 2;
        s.smiths[0].slag = 5;
        s.smiths[0].studs = 0.6f;
        s.smiths[1].slag = 3;
        s.smiths[1].takt = 2;
        s.smiths[1].kedja = 0.7f;
        s.smiths[2].slag = 7;
        s.smiths[2].takt = 3;
        s.smiths[2].lag = 1;
        s.smiths[3].slag = 7;
        s.smiths[3].lag = 1;
        s.smiths[3].glid = 0.5f;
        return rig;
    };
    const std::vector<NoteEvent> events { note (3000, 25, true), note (20011, 25, false), note (30000, 24, true),
                                          note (52000, 24, false) };

    auto reference = makeRig();
    // Block size 1 serves as the sample-by-sample reference.
    reference->render (70000, 1, events);
    EXPECT_GT (reference->engine->hitCount[0].load(), 3u);

    // 64, 512 and 4096 leave a short last block of 70000 samples, while 7 divides it evenly; the
    // outputs must match bit for bit.
    for (const int block : { 7, 64, 512, 4096 })
    {
        auto rig = makeRig();
        rig->render (70000, block, events);
        for (int s = 0; s < 4; ++s)
            EXPECT_EQ (rig->engine->hitCount[(size_t) s].load(), reference->engine->hitCount[(size_t) s].load());
        for (size_t i = 0; i < reference->left.size(); ++i)
        {
            ASSERT_EQ (rig->left[i], reference->left[i]) << "block " << block << " sample " << i;
            ASSERT_EQ (rig->right[i], reference->right[i]) << "block " << block << " sample " << i;
        }
    }
}

TEST (ForgeEngine, StoppedTransportStillReleasesPendingStrikes)
{
    EngineRig rig;
    rig.snap.smiths[0].studs = 1.0f;
    rig.playing = false;
    // With the transport stopped, only this hand strike and what it queues can sound; they total
    // six hits within 2000 samples and leave nothing pending.
    rig.engine->strike (0, 60.0f, 1.0f, 0, rig.snap, 1000.0f, true);
    rig.render (2000, 64);
    EXPECT_EQ (rig.engine->hitCount[0].load(), 6u);
    EXPECT_EQ (rig.engine->pendingCount, 0);
}

// A bounce queued after another can fall due before it; each still strikes on
// its own sample.
TEST (ForgeEngine, BouncesStrikeOnTheirOwnSampleWhateverOrderTheyWereQueued)
{
    EngineRig rig;
    rig.snap.smiths[0].studs = 0.2f; // one bounce, half a step after its strike
    rig.playing = false;
    rig.engine->strike (0, 60.0f, 1.0f, 0, rig.snap, 1000.0f, true); // bounce due at 500
    rig.render (100, 64);
    rig.engine->strike (0, 60.0f, 1.0f, 0, rig.snap, 100.0f, true); // bounce due at 150
    // The second bounce was queued later but falls due first, and the sample positions come back
    // in time order.
    EXPECT_EQ (rig.strikeSamples (0, 600), (std::vector<int64_t> { 150, 500 }));
}

TEST (ForgeEngine, OutputNeverExceedsOne)
{
    EngineRig rig;
    // A gain of 8 with every smith at full level would pass 1 without a ceiling on the output.
    rig.snap.volymGain = 8.0f;
    for (auto& s : rig.snap.smiths)
    {
        s.slag = 16;
        s.niva = 1.0f;
        s.takt = 3;
    }
    rig.render (48000, 512);
    for (const float x : rig.left)
        ASSERT_LE (std::abs (x), 1.0f);
}

TEST (ForgeEngine, RenderDoesNotAllocate)
{
    EngineRig rig;
    auto& s = rig.snap;
    s.kaos = 0.5f;
    for (auto& smith : s.smiths)
    {
        smith.slag = 9;
        smith.takt = 3;
        smith.studs = 1.0f;
        smith.kedja = 1.0f;
    }
    s.keys = 0;
    const NoteEvent events[] { note (0, 48, true), note (1, 52, true), note (2, 55, true), note (3, 25, true),
                               note (4, 27, true), note (5, 26, true), note (6, 24, true) };
    std::vector<float> l (4096), r (4096);
    ParamSnapshot play = s;
    play.keys = 1;
    const NoteEvent keys[] { note (0, 60, true), note (10, 64, true), note (20, 60, false) };

    {
        // Checks that the counter registers a single allocation, so that a count of zero below
        // means something.
        AllocationCounter probe; // the counter does see allocations
        auto box = std::make_unique<int> (1);
        EXPECT_EQ (probe.count(), 1);
    }

    // Preparing again before the counter starts keeps any allocation made by prepare out of the
    // count.
    rig.engine->prepare (48000.0, 4096);
    AllocationCounter counter;
    rig.engine->render (s, 120.0, 0.0, true, l.data(), r.data(), 4096, events, 7);
    for (int block = 1; block < 30; ++block)
        rig.engine->render (block % 2 ? play : s, 120.0, block * 4096 * 120.0 / 60.0 / 48000.0, true, l.data(),
                            r.data(), 4096, keys, 3);
    EXPECT_EQ (counter.count(), 0);
    // Confirms the render did real work while it was being counted.
    EXPECT_GT (rig.engine->hitCount[0].load(), 10u);
}

//==============================================================================
// Once nothing sounds, whole blocks are rendered without visiting the stages.
// An engine fed an ignored event in every block (which keeps it on the
// sample-by-sample path) must agree with it bit for bit, through the fall into
// silence, the silence and the next strike, for every way the bus can be set.
struct SilenceCase
{
    // Each case sets the transport state and the four bus levels.
    const char* name;
    bool playing;
    float eko, rum, sympati, glod;
};

class ForgeEngineSilence : public testing::TestWithParam<SilenceCase>
{
};

INSTANTIATE_TEST_SUITE_P (Cases, ForgeEngineSilence,
                          testing::Values (SilenceCase { "fullBus_playing", true, 0.85f, 1.0f, 1.0f, 1.0f },
                                           SilenceCase { "fullBus_stopped", false, 0.7f, 0.8f, 0.5f, 0.9f },
                                           SilenceCase { "echoOffRoomFrozen", true, 0.0f, 0.0f, 1.0f, 0.1f },
                                           SilenceCase { "dryGlowOnly", false, 0.0f, 0.0f, 0.0f, 0.6f }),
                          [] (const auto& testCase) { return std::string (testCase.param.name); });

TEST_P (ForgeEngineSilence, SilentBlocksMatchSampleBySample)
{
    const auto c = GetParam();
    constexpr double rate = 8000.0; // long tails in few samples
    constexpr int block = 256;
    // 400 BPM keeps the echoes short, so silence arrives within the run.
    EngineRig fast (rate, 400.0), slow (rate, 400.0); // short echoes die away sooner
    for (auto* rig : { &fast, &slow })
    {
        auto& s = rig->snap;
        s.eko = c.eko;
        s.rum = c.rum;
        s.sympati = c.sympati;
        s.glod = c.glod;
        s.gnistor = 1.0f;
        s.sub = 1.0f;
        for (auto& smith : s.smiths)
            smith.on = false; // struck by hand below; a smith that is on keeps every block busy
        s.smiths[0].studs = 0.5f; // bounces queue up (and are dropped when due, the smith being off)
        rig->playing = c.playing;
    }
    // Note -1 is an event with no effect that keeps slow on the sample-by-sample path.
    const std::vector<NoteEvent> ignored { note (0, -1, true) };

    int64_t silentBlocks = 0;
    auto renderBoth = [&] (int blocks)
    {
        for (int b = 0; b < blocks; ++b)
        {
            fast.render (block, block);
            slow.render (block, block, ignored);
            const auto from = (size_t) (fast.rendered - block);
            bool silent = true;
            for (size_t i = from; i < (size_t) fast.rendered; ++i)
            {
                // Bit patterns are compared, so that even -0.0 against 0.0 counts as a difference.
                ASSERT_EQ (std::bit_cast<uint32_t> (fast.left[i]), std::bit_cast<uint32_t> (slow.left[i])) << "sample " << i;
                ASSERT_EQ (std::bit_cast<uint32_t> (fast.right[i]), std::bit_cast<uint32_t> (slow.right[i])) << "sample " << i;
                // A block counts as silent only if every sample on both sides is zero.
                silent = silent && isZero (fast.left[i]) && isZero (fast.right[i]);
            }
            silentBlocks += silent ? 1 : 0;
        }
    };

    for (int strikeNo = 0; strikeNo < 2; ++strikeNo)
    {
        for (auto* rig : { &fast, &slow })
        {
            // Hand strikes on smiths 0 and 1, applied alike to both rigs.
            rig->engine->strike (0, 50.0f, 1.0f, 0, rig->snap, 900.0f, true);
            rig->engine->strike (1, 62.0f, 0.8f, 0, rig->snap, 900.0f, true);
        }
        // 90 s at 8000 Hz in blocks of 256 is 2812 blocks.
        renderBoth ((int) (90.0 * rate / block)); // into silence and well beyond
        // An ASSERT inside the lambda only leaves the lambda, so the test has to stop here itself.
        if (HasFatalFailure())
            return;
        // A change of level while silent: only the smoothing moves.
        fast.snap.volymGain = slow.snap.volymGain = strikeNo == 0 ? 0.3f : 1.2f;
        // Flipping glod while silent checks that both paths move the smoothing alike.
        fast.snap.glod = slow.snap.glod = 1.0f - c.glod;
    }
    renderBoth (20);

    // More than 200 silent blocks show the whole-block path was actually taken.
    EXPECT_GT (silentBlocks, 200) << "never fell silent";
    const auto& a = *fast.engine;
    const auto& b = *slow.engine;
    // The internal state must also agree: the counters, the smoothed levels, the delay lines and
    // their positions, and the step clocks.
    EXPECT_EQ (a.sampleCount, b.sampleCount);
    EXPECT_EQ (std::bit_cast<uint32_t> (a.glowLevel), std::bit_cast<uint32_t> (b.glowLevel));
    EXPECT_EQ (std::bit_cast<uint32_t> (a.outputGain), std::bit_cast<uint32_t> (b.outputGain));
    EXPECT_EQ (a.effects.echo.write, b.effects.echo.write);
    EXPECT_EQ (a.effects.room.index, b.effects.room.index);
    EXPECT_EQ (a.effects.echo.lines, b.effects.echo.lines);
    EXPECT_EQ (a.effects.room.lines, b.effects.room.lines);
    EXPECT_EQ (a.lastStep, b.lastStep);
    EXPECT_EQ (a.lastPeriod, b.lastPeriod);
    EXPECT_EQ (a.hitCount[0].load(), b.hitCount[0].load());
}

// A smith that is off strikes nothing, so its clock is only settled at the
// block's last sample; it must stand where a clock run on every sample would,
// also when the double-speed key goes down inside the block.
TEST (ForgeEngine, OffSmithsClockStandsWhereTheLastSampleLeftIt)
{
    // Block sizes 1, 7, 333 and 512 put the end of each block at different offsets.
    for (const int block : { 1, 7, 333, 512 })
    {
        EngineRig rig (44100.0, 131.0);
        rig.snap.smiths[0].slag = 5; // smith 0 plays; the others are off
        rig.snap.smiths[1].on = false;
        rig.snap.smiths[2].on = false;
        rig.snap.smiths[2].takt = 2;
        rig.snap.smiths[3].on = false;
        rig.snap.smiths[3].takt = 3;
        // Key 25 goes down at 1000 and up at 5003, inside a block for most of the sizes.
        const std::vector<NoteEvent> events { note (1000, 25, true), note (5003, 25, false) };
        size_t nextEvent = 0;

        for (int64_t done = 0; done < 60000; done += block)
        {
            std::vector<NoteEvent> now;
            // Moves the events that are due into this block, with their offsets made relative to
            // the block's start.
            while (nextEvent < events.size() && events[nextEvent].sampleOffset < done + block)
            {
                auto e = events[nextEvent++];
                e.sampleOffset -= (int32_t) done;
                now.push_back (e);
            }
            rig.render (block, block, now);

            const bool doubled = rig.engine->heldKeys[25];
            const double last = rig.ppqAt (rig.rendered - 1);
            for (int s = 1; s < 4; ++s)
            {
                // While key 25 is held the step length halves, which matches the engine's doubled
                // speed.
                const double beats = rateBeats (rig.snap.smiths[(size_t) s].takt) * (doubled ? 0.5 : 1.0);
                const auto where = locateStep (rig.snap, last, beats);
                ASSERT_EQ (rig.engine->lastStep[(size_t) s], where.step) << "block " << block << " smith " << s << " at " << rig.rendered;
                ASSERT_EQ (rig.engine->lastPeriod[(size_t) s], where.period) << "block " << block << " smith " << s;
            }
        }
        EXPECT_GT (rig.engine->hitCount[0].load(), 3u);
        // Smith 1 is off and must never strike.
        EXPECT_EQ (rig.engine->hitCount[1].load(), 0u);
    }
}
