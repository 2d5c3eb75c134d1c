#include "support/AllocationCounter.h"
#include "support/EngineRig.h"

#include "engine/sequencer/HitDecision.h"
#include "support/ExactFloat.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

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
    rig.engine->render (rig.snap, 90.0, 12.0, true, nullptr, nullptr, 0, nullptr, 0);
    EXPECT_EQ (rig.engine->position.load(), 0.0);
    EXPECT_EQ (rig.engine->tempo.load(), 120.0);
    EXPECT_FALSE (rig.engine->playing.load());
}

TEST (ForgeEngine, PublishesTransportAtStartAndKeysAtEnd)
{
    EngineRig rig;
    rig.startPpq = 3.5;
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
    fresh.render (snap, 120.0, 0.0, true, l, r, 64, nullptr, 0);
    for (int i = 0; i < 64; ++i)
        ASSERT_TRUE (isZero (l[i]) && isZero (r[i]));

    EngineRig rig;
    rig.snap.smiths[0].slag = 4;
    const double nan = std::numeric_limits<double>::quiet_NaN();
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
    const double samplesPerStep = 0.5 * 60.0 / 97.0 * 44100.0;
    const auto samples = rig.strikeSamples (0, (int64_t) (samplesPerStep * 40));
    ASSERT_EQ (samples.size(), 40u);
    for (size_t k = 0; k < samples.size(); ++k)
    {
        const double start = (double) k * samplesPerStep;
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
    const double samplesPerBar = 4.0 * 60.0 / 97.0 * 44100.0;
    rig.render ((int64_t) std::ceil (samplesPerBar * bars) - 1000, 4096);
    EXPECT_EQ (rig.engine->hitCount[0].load(), (uint32_t) (bars * 8));

    // The same across thousands of boundaries, sample by sample around each.
    ParamSnapshot snap;
    snap.ettanBars = 1;
    const double b = 97.0 / 60.0 / 44100.0;
    for (const double bps : { 0.5, 0.25, 1.0 / 6.0, 0.125 })
    {
        for (int64_t bar = 1; bar < 4000; ++bar)
        {
            const auto centre = (int64_t) std::llround (4.0 * (double) bar / b);
            auto previous = locateStep (snap, (double) (centre - 3) * b, bps);
            int changes = 0;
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
    reference->render (70000, 1, events);
    EXPECT_GT (reference->engine->hitCount[0].load(), 3u);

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
    rig.engine->strike (0, 60.0f, 1.0f, 0, rig.snap, 1000.0f, true);
    rig.render (2000, 64);
    EXPECT_EQ (rig.engine->hitCount[0].load(), 6u);
    EXPECT_EQ (rig.engine->pendingCount, 0);
}

TEST (ForgeEngine, OutputNeverExceedsOne)
{
    EngineRig rig;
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
        AllocationCounter probe; // the counter does see allocations
        auto box = std::make_unique<int> (1);
        EXPECT_EQ (probe.count(), 1);
    }

    rig.engine->prepare (48000.0, 4096);
    AllocationCounter counter;
    rig.engine->render (s, 120.0, 0.0, true, l.data(), r.data(), 4096, events, 7);
    for (int block = 1; block < 30; ++block)
        rig.engine->render (block % 2 ? play : s, 120.0, block * 4096 * 120.0 / 60.0 / 48000.0, true, l.data(),
                            r.data(), 4096, keys, 3);
    EXPECT_EQ (counter.count(), 0);
    EXPECT_GT (rig.engine->hitCount[0].load(), 10u);
}
