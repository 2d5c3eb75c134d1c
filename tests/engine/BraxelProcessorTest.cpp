/*
 * Drives BraxelProcessor as a host would. prepare chooses a mono or stereo output and calls
 * prepareToPlay, run feeds one cleared block, and results are read from the engine's atomics for
 * tempo, playing state, musical position and gesture note. The published position is the position
 * in beats at the start of the last chunk rendered. Expected values therefore count samples up to
 * that start and convert them at tempo / 60 beats per second. When the host gives no tempo, 128 is
 * used.
 */
#include "support/AllocationCounter.h"
#include "support/TestPlayHead.h"
#include "engine/BraxelProcessor.h"

#include <gtest/gtest.h>

namespace
{
constexpr double rate = 48000.0;

class BraxelProcessorTest : public ::testing::Test
{
protected:
    BraxelProcessor processor;
    TestPlayHead head;
    juce::MidiBuffer midi;

    // Layout and rate are set before prepareToPlay, so the processor prepares for the channel
    // count the test will render.
    void prepare (int channels, int block = 512)
    {
        const auto set = channels == 1 ? juce::AudioChannelSet::mono() : juce::AudioChannelSet::stereo();
        processor.setChannelLayoutOfBus (false, 0, set);
        processor.setRateAndBufferSizeDetails (rate, block);
        processor.prepareToPlay (rate, block);
    }

    juce::AudioBuffer<float> run (int channels, int samples)
    {
        juce::AudioBuffer<float> buffer (channels, samples);
        buffer.clear();
        processor.processBlock (buffer, midi);
        return buffer;
    }

    double publishedPosition() const { return processor.engine.position.load(); }
};

TEST_F (BraxelProcessorTest, HostTransportReachesTheEngine)
{
    prepare (2);
    processor.setPlayHead (&head);
    head.position = TestPlayHead::playing (140.0, 12.0);
    run (2, 512);
    EXPECT_DOUBLE_EQ (processor.engine.tempo.load(), 140.0);
    EXPECT_DOUBLE_EQ (publishedPosition(), 12.0);
    EXPECT_TRUE (processor.engine.playing.load());
}

TEST_F (BraxelProcessorTest, StoppedHostContinuesFromTheLastPlayingBlock)
{
    prepare (2);
    processor.setPlayHead (&head);
    head.position = TestPlayHead::playing (120.0, 10.0);
    run (2, 512);
    auto stopped = TestPlayHead::playing (120.0, 99.0);
    stopped.setIsPlaying (false);
    head.position = stopped;
    run (2, 512);
    // The stopped block starts one block after the last playing one: 512 samples at 2 beats per
    // second and 48 kHz add about 0.0213 to 10, and the host's 99 is ignored.
    EXPECT_DOUBLE_EQ (publishedPosition(), 10.0 + 512.0 * 120.0 / 60.0 / rate);
    EXPECT_FALSE (processor.engine.playing.load());
}

TEST_F (BraxelProcessorTest, WithoutPlayHeadRunsFreelyAndContinuously)
{
    prepare (2);
    run (2, 512);
    // The first block starts at zero.
    EXPECT_DOUBLE_EQ (publishedPosition(), 0.0);
    EXPECT_DOUBLE_EQ (processor.engine.tempo.load(), 128.0);
    EXPECT_TRUE (processor.engine.playing.load());
    run (2, 300);
    run (2, 0); // a zero-length block moves nothing
    run (2, 1);
    // Only the start of the last block counts, so 512 + 300 samples are included: 812 × 128 / 60 /
    // 48000 ≈ 0.0361 beats.
    EXPECT_DOUBLE_EQ (publishedPosition(), (512.0 + 300.0) * 128.0 / 60.0 / rate);
}

TEST_F (BraxelProcessorTest, StandalonePositionRunsOnButDoesNotPlay)
{
    // JUCE's standalone player: a position with the time only.
    prepare (2);
    processor.setPlayHead (&head);
    juce::AudioPlayHead::PositionInfo timeOnly;
    // A sample time alone does not start playing, and it does not set the position either: after
    // three blocks of 480, the third starts at 960 samples of the free clock.
    timeOnly.setTimeInSamples (123456);
    head.position = timeOnly;
    for (int i = 0; i < 3; ++i)
        run (2, 480);
    EXPECT_FALSE (processor.engine.playing.load());
    EXPECT_DOUBLE_EQ (processor.engine.tempo.load(), 128.0);
    EXPECT_DOUBLE_EQ (publishedPosition(), 2.0 * 480.0 * 128.0 / 60.0 / rate);
}

TEST_F (BraxelProcessorTest, MonoRendersInChunksOfAtMost2048)
{
    prepare (1, 5000);
    processor.setPlayHead (&head);
    head.position = TestPlayHead::playing (120.0, 4.0);
    // 5000 samples render as chunks of 2048, 2048 and 904, and the published position is taken at
    // the last chunk's start.
    run (1, 5000);
    // The last chunk starts at offset 4096.
    EXPECT_NEAR (publishedPosition(), 4.0 + 4096.0 * 120.0 / 60.0 / rate, 1e-12);
}

TEST_F (BraxelProcessorTest, BadHostDataRendersSilenceSafely)
{
    // Before prepareToPlay: silence, no crash.
    {
        juce::AudioBuffer<float> buffer (2, 256);
        buffer.setSample (0, 10, 0.5f);
        // The output must come back silent, so the 0.5 set above must not survive.
        processor.processBlock (buffer, midi);
        EXPECT_EQ (buffer.getMagnitude (0, 256), 0.0f);
    }
    prepare (2);
    // A buffer without channels renders nothing.
    juce::AudioBuffer<float> none (0, 256);
    processor.processBlock (none, midi);
    // A sample rate of zero renders silence.
    processor.setRateAndBufferSizeDetails (0.0, 256);
    auto out = run (2, 256);
    EXPECT_EQ (out.getMagnitude (0, 256), 0.0f);
}

TEST_F (BraxelProcessorTest, AcceptsStereoOrMonoOutputOnly)
{
    const struct { juce::AudioChannelSet set; bool accepted; } cases[] {
        { juce::AudioChannelSet::stereo(), true },
        { juce::AudioChannelSet::mono(), true },
        { juce::AudioChannelSet::create5point1(), false },
        { juce::AudioChannelSet::quadraphonic(), false },
        { juce::AudioChannelSet::disabled(), false },
    };
    for (const auto& c : cases)
    {
        juce::AudioProcessor::BusesLayout layout;
        // Only the output bus is given. Stereo and mono pass; anything else, including a disabled
        // bus, is refused.
        layout.outputBuses.add (c.set);
        EXPECT_EQ (processor.checkBusesLayoutSupported (layout), c.accepted) << c.set.getDescription();
    }
}

TEST_F (BraxelProcessorTest, FixedFacts)
{
    EXPECT_EQ (processor.getName(), "BRAXEL");
    EXPECT_DOUBLE_EQ (processor.getTailLengthSeconds(), 130.0);
    EXPECT_TRUE (processor.acceptsMidi());
    EXPECT_FALSE (processor.producesMidi());
    EXPECT_EQ (processor.getNumPrograms(), 1);
    EXPECT_EQ (processor.getTotalNumInputChannels(), 0);
    EXPECT_EQ (processor.getTotalNumOutputChannels(), 2);
    EXPECT_EQ (processor.getBus (false, 0)->getName(), "Output");
}

// Gesture note 27 is held while its note-on is the last word; the engine
// publishes it, which shows whether the processor let the message through.
TEST_F (BraxelProcessorTest, BrokenNoteMessagesAreSkippedNotReinterpreted)
{
    struct Case
    {
        const char* name;
        juce::uint8 bytes[3];
        int gesture;
    };
    // -1 is expected when no gesture note is held. A data byte with its top bit set must cause the
    // message to be skipped rather than masked into a valid note.
    const Case cases[] = {
        { "valid note-on 27", { 0x90, 27, 100 }, 27 },
        { "valid, other channel", { 0x9f, 27, 1 }, 27 },
        { "note byte with top bit (0x9b masks to 27)", { 0x90, 0x9b, 100 }, -1 },
        { "velocity byte with top bit", { 0x90, 27, 0xc0 }, -1 },
        { "note-on with velocity 0 is a note-off", { 0x90, 27, 0 }, -1 },
        { "not a note message", { 0xb0, 27, 100 }, -1 },
    };
    for (const auto& c : cases)
    {
        // A new processor per case keeps one case's note from lingering into the next.
        BraxelProcessor fresh;
        fresh.setRateAndBufferSizeDetails (rate, 512);
        fresh.prepareToPlay (rate, 512);
        juce::MidiBuffer notes;
        // The event sits at sample 10 of a 512-sample block.
        notes.addEvent (c.bytes, 3, 10);
        juce::AudioBuffer<float> buffer (2, 512);
        fresh.processBlock (buffer, notes);
        EXPECT_EQ (fresh.engine.gestureNote.load(), c.gesture) << c.name;
    }
}

TEST_F (BraxelProcessorTest, AudioPathDoesNotAllocate)
{
    // Notes plus a long SysEx, which JUCE would copy to the heap if the
    // processor turned it into a juce::MidiMessage.
    std::vector<juce::uint8> sysex (300, 0x11);
    // Notes land at offsets up to 3999 and the note-off at 4500, so events fall both before and
    // after offsets 2048 and 4096 of the 5000-sample block.
    for (int i = 0; i < 1500; ++i)
        midi.addEvent (juce::MidiMessage::noteOn (1, 36 + i % 80, (juce::uint8) (1 + i % 127)), i % 4000);
    midi.addEvent (juce::MidiMessage::createSysExMessage (sysex.data(), (int) sysex.size()), 100);
    midi.addEvent (juce::MidiMessage::noteOff (1, 60), 4500);

    for (const int channels : { 2, 1 })
    {
        prepare (channels, 5000);
        juce::AudioBuffer<float> buffer (channels, 5000);
        processor.setPlayHead (&head);
        head.position = TestPlayHead::playing (97.0, 3.0);
        ParamSnapshot snap;
        // The counter is created after preparing and after the buffer and snapshot exist, so only
        // the two processBlock calls and makeSnapshot fall inside it.
        AllocationCounter counter;
        processor.processBlock (buffer, midi);
        processor.processBlock (buffer, midi);
        processor.makeSnapshot (snap);
        EXPECT_EQ (counter.count(), 0) << channels << " channel(s)";
    }
}
} // namespace
