/*
 * Tests BraxelProcessor running its engine through the JUCE processor calls. They cover mono
 * output against stereo, MIDI events late in a long block, a per-block limit on note events, a
 * time-only play head against free running, and whether the reported tail covers the ring after
 * the transport stops. Each test builds its own processors, so no state passes between tests;
 * every processor is given a layout, rate and block size before its first processBlock.
 */
#include "support/LoudestSettings.h"
#include "support/TestPlayHead.h"
#include "engine/BraxelProcessor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

namespace
{
constexpr double rate = 48000.0;

// Sets the output bus to mono for one channel and to stereo for any other count, then the rate and
// block size, and only then calls prepareToPlay, all at the fixed 48 kHz.
void prepare (BraxelProcessor& p, int channels, int block)
{
    p.setChannelLayoutOfBus (false, 0, channels == 1 ? juce::AudioChannelSet::mono() : juce::AudioChannelSet::stereo());
    p.setRateAndBufferSizeDetails (rate, block);
    p.prepareToPlay (rate, block);
}

// Sums the engine's per-smith hit counters into an unsigned total, so both processors can be
// compared by one number.
uint32_t totalHits (const BraxelProcessor& p)
{
    uint32_t n = 0;
    for (const auto& c : p.engine.hitCount)
        n += c.load();
    return n;
}

TEST (BraxelProcessorWithEngine, MonoOutputIsTheAverageOfLeftAndRight)
{
    // Free running (no play head), so the rings strike.
    BraxelProcessor stereo, mono;
    // Six blocks of 5000 samples make 30000 samples, 0.625 s at 48 kHz, which is long enough for
    // the free-running rings to strike.
    prepare (stereo, 2, 5000);
    prepare (mono, 1, 5000);
    juce::MidiBuffer none;
    double energy = 0.0;
    for (int block = 0; block < 6; ++block)
    {
        juce::AudioBuffer<float> lr (2, 5000), m (1, 5000);
        stereo.processBlock (lr, none);
        mono.processBlock (m, none);
        for (int i = 0; i < 5000; ++i)
        {
            // The mono sample must equal half the sum of the stereo pair within 1e-6; for example,
            // 0.4 and 0.2 give 0.3.
            const float expected = (lr.getSample (0, i) + lr.getSample (1, i)) * 0.5f;
            ASSERT_NEAR (m.getSample (0, i), expected, 1e-6f) << "block " << block << " sample " << i;
            energy += (double) expected * expected;
        }
    }
    // Without this check, two silent outputs would pass the comparison trivially.
    EXPECT_GT (energy, 0.0) << "the comparison needs sound";
    EXPECT_EQ (totalHits (stereo), totalHits (mono));
}

TEST (BraxelProcessorWithEngine, LateEventsOfALongMonoBlockStillApply)
{
    BraxelProcessor p;
    prepare (p, 1, 5000);
    juce::MidiBuffer midi;
    // The note-on at 4500 and the note-off at 4999 fall late in the 5000-sample block, and 4999 is
    // its last sample.
    midi.addEvent (juce::MidiMessage::noteOn (1, 24, (juce::uint8) 100), 10);
    midi.addEvent (juce::MidiMessage::noteOn (1, 26, (juce::uint8) 100), 4500);
    midi.addEvent (juce::MidiMessage::noteOff (1, 24), 4999);
    juce::AudioBuffer<float> m (1, 5000);
    p.processBlock (m, midi);
    EXPECT_EQ (p.engine.gestureNote.load(), 26);

    // A note-on of velocity 0 is a note-off.
    juce::MidiBuffer release;
    // Note 26 is released inside the next block, and -1 means that no gesture note remains.
    release.addEvent (juce::MidiMessage::noteOn (1, 26, (juce::uint8) 0), 3000);
    p.processBlock (m, release);
    EXPECT_EQ (p.engine.gestureNote.load(), -1);
}

TEST (BraxelProcessorWithEngine, AtMost1024NoteEventsPerBlock)
{
    BraxelProcessor p;
    prepare (p, 2, 512);
    juce::MidiBuffer midi;
    for (int i = 0; i < 1024; ++i)
        midi.addEvent (juce::MidiMessage::noteOn (1, 30, (juce::uint8) 100), i % 400);
    midi.addEvent (juce::MidiMessage::noteOn (1, 26, (juce::uint8) 100), 450); // the 1025th: dropped
    juce::AudioBuffer<float> lr (2, 512);
    p.processBlock (lr, midi);
    EXPECT_EQ (p.engine.gestureNote.load(), -1);

    juce::MidiBuffer one;
    one.addEvent (juce::MidiMessage::noteOn (1, 26, (juce::uint8) 100), 0);
    // The next block's single event does apply, which shows the limit counts per block.
    p.processBlock (lr, one);
    EXPECT_EQ (p.engine.gestureNote.load(), 26);
}

TEST (BraxelProcessorWithEngine, StandaloneNeverStrikesFreeRunningDoes)
{
    // JUCE's standalone player gives a position with the time alone: the
    // song runs on, the rings stay silent. This is intended; keep it.
    BraxelProcessor standalone, free;
    prepare (standalone, 2, 512);
    prepare (free, 2, 512);
    TestPlayHead head;
    juce::AudioPlayHead::PositionInfo timeOnly;
    timeOnly.setTimeInSamples (0);
    head.position = timeOnly;
    standalone.setPlayHead (&head);
    juce::MidiBuffer none;
    juce::AudioBuffer<float> lr (2, 512);
    // 400 blocks of 512 samples are 204800 samples, about 4.27 s at 48 kHz.
    for (int i = 0; i < 400; ++i) // a little over four seconds
    {
        standalone.processBlock (lr, none);
        free.processBlock (lr, none);
    }
    EXPECT_EQ (totalHits (standalone), 0u);
    EXPECT_GT (totalHits (free), 0u);
    // A position above 8 shows the clock kept running even though no hits were counted.
    EXPECT_GT (standalone.engine.position.load(), 8.0);
}

// A host that trusts the reported tail renders that long after its transport
// stops and then cuts: by then the output must be below -96 dBFS for good.
// Low rates keep the test short; the tail is about as long at every rate.
TEST (BraxelProcessorWithEngine, TheReportedTailCoversTheRingAfterAStop)
{
    // Each case names a setup, a tempo and a sample rate for one tail measurement.
    struct Case
    {
        const char* name;
        std::function<void (BraxelProcessor&)> setUp;
        double bpm, sampleRate;
    };
    const Case cases[] {
        { "preset 1", [] (BraxelProcessor& p) { p.applyPreset (1); }, 120.0, 8000.0 },
        { "loudest, 20 BPM", [] (BraxelProcessor& p) { setLoudest (p, "ACKORD"); }, 20.0, 8000.0 },
        { "loudest, 20 BPM, 11025 Hz", [] (BraxelProcessor& p) { setLoudest (p, "KEDJA"); }, 20.0, 11025.0 },
    };
    // -96 dBFS as a linear amplitude, about 1.585e-5.
    const float floorLevel = std::pow (10.0f, -96.0f / 20.0f);
    constexpr int block = 512;
    for (const auto& c : cases)
    {
        BraxelProcessor p;
        c.setUp (p);
        TestPlayHead head;
        p.setPlayHead (&head);
        p.setRateAndBufferSizeDetails (c.sampleRate, block);
        p.prepareToPlay (c.sampleRate, block);
        juce::AudioBuffer<float> buffer (2, block);
        juce::MidiBuffer midi;

        double ppq = 0.0;
        // Sixteen seconds of playing: at 8000 Hz that is 250 blocks, and at 120 BPM ppq advances
        // 512 * 2 / 8000 = 0.128 beats per block.
        for (int b = 0; b < (int) (16.0 * c.sampleRate / block); ++b)
        {
            head.position = TestPlayHead::playing (c.bpm, ppq);
            p.processBlock (buffer, midi);
            ppq += block * c.bpm / 60.0 / c.sampleRate;
        }
        // The position keeps the tempo but reports a stopped transport, so the tail starts from
        // here.
        juce::AudioPlayHead::PositionInfo stopped;
        stopped.setBpm (c.bpm);
        stopped.setIsPlaying (false);
        head.position = stopped;

        const auto tailEnd = (int64_t) (p.getTailLengthSeconds() * c.sampleRate);
        // Five seconds past the reported tail are also checked, so a late swell would be caught.
        const auto checkedEnd = tailEnd + (int64_t) (5.0 * c.sampleRate);
        float peakAfterTail = 0.0f;
        for (int64_t n = 0; n < checkedEnd; n += block)
        {
            p.processBlock (buffer, midi);
            // Only samples from tailEnd onward count: with tailEnd = 1000 and n = 512, scanning
            // starts at index 488.
            if (n + block > tailEnd)
                for (int ch = 0; ch < 2; ++ch)
                    for (int i = (int) std::max<int64_t> (0, tailEnd - n); i < block; ++i)
                        peakAfterTail = std::max (peakAfterTail, std::abs (buffer.getSample (ch, i)));
        }
        EXPECT_LT (peakAfterTail, floorLevel) << c.name << ": " << 20.0 * std::log10 (peakAfterTail) << " dBFS after "
                                              << p.getTailLengthSeconds() << " s";
    }
}
} // namespace
