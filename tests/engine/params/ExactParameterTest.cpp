#include "engine/params/ExactParameter.h"

#include <gtest/gtest.h>

#include <atomic>
#include <bit>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>

namespace
{
uint32_t bitsOf (float v) { return std::bit_cast<uint32_t> (v); }

// A processor that only carries a parameter tree.
class TreeOnlyProcessor final : public juce::AudioProcessor
{
public:
    const juce::String getName() const override { return "tree"; }
    void prepareToPlay (double, int) override {}
    void releaseResources() override {}
    using juce::AudioProcessor::processBlock;
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}
    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }
    bool hasEditor() const override { return false; }
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return {}; }
    void changeProgramName (int, const juce::String&) override {}
    void getStateInformation (juce::MemoryBlock&) override {}
    void setStateInformation (const void*, int) override {}
};

// A 0..1 parameter that can run a hook on the message thread just after a
// read of its value, to stand for a host whose automation arrives at that
// moment.
class HookedParameter final : public juce::RangedAudioParameter
{
public:
    HookedParameter() : RangedAudioParameter (juce::ParameterID { "p", 1 }, "P") {}

    float getValue() const override
    {
        const float v = value.load();
        if (afterRead && std::this_thread::get_id() == messageThread)
            std::exchange (afterRead, {}) ();
        return v;
    }
    void setValue (float newValue) override { value.store (newValue); }
    float getDefaultValue() const override { return 0.0f; }
    juce::String getText (float v, int) const override { return juce::String (v); }
    float getValueForText (const juce::String& text) const override { return text.getFloatValue(); }
    const juce::NormalisableRange<float>& getNormalisableRange() const override { return range; }

    const std::thread::id messageThread = std::this_thread::get_id();
    mutable std::function<void()> afterRead;

private:
    std::atomic<float> value { 0.0f };
    juce::NormalisableRange<float> range { 0.0f, 1.0f };
};

// The host's side: a thread of its own that writes the parameter as the VST3
// wrapper does with automation (set and notify, which writes the raw value),
// each time it is asked, and says when it is done.
class AutomationThread
{
public:
    explicit AutomationThread (juce::RangedAudioParameter& p) : parameter (p), worker ([this] { run(); }) {}

    ~AutomationThread()
    {
        {
            const std::lock_guard lock (mutex);
            quit = true;
        }
        wake.notify_all();
        worker.join();
    }

    // Blocks until the write is done; false if the thread did not get to it.
    bool write (float v)
    {
        std::unique_lock lock (mutex);
        pending = v;
        wake.notify_all();
        return wake.wait_for (lock, std::chrono::seconds (5), [this] { return ! pending.has_value(); });
    }

private:
    void run()
    {
        std::unique_lock lock (mutex);
        for (;;)
        {
            wake.wait (lock, [this] { return quit || pending.has_value(); });
            if (quit)
                return;
            parameter.setValueNotifyingHost (*pending);
            pending.reset();
            wake.notify_all();
        }
    }

    juce::RangedAudioParameter& parameter;
    std::mutex mutex;
    std::condition_variable wake;
    std::optional<float> pending;
    bool quit = false;
    std::thread worker;
};

// Told of every value the parameter takes. Added before the tree, it hears a
// change after the tree's own adapter has taken it (JUCE calls a parameter's
// listeners newest first).
struct ArmAfterChange final : juce::AudioProcessorParameter::Listener
{
    std::function<void (float)> onChange;
    void parameterValueChanged (int, float v) override
    {
        if (onChange)
            onChange (v);
    }
    void parameterGestureChanged (int, bool) override {}
};
} // namespace

// A host's automation point that lands while a restored value is being made
// exact is newer than the restore: the engine must play what the host shows.
TEST (ExactParameter, AutomationArrivingDuringTheRestoreStands)
{
    struct Case
    {
        const char* what;
        float held, restored, automated;
    };
    const Case cases[] {
        { "restore next to the held value (JUCE's tree keeps the old raw)", 0.5f, std::nextafter (0.5f, 1.0f), 0.125f },
        { "restore far from the held value", 0.25f, 0.75f, 0.125f },
    };
    for (const auto& c : cases)
    {
        TreeOnlyProcessor processor;
        auto owned = std::make_unique<HookedParameter>();
        auto& parameter = *owned;
        ArmAfterChange arm;
        parameter.addListener (&arm);
        juce::AudioProcessorValueTreeState tree (processor, nullptr, "T", { std::move (owned) });
        auto& raw = *tree.getRawParameterValue ("p");

        parameter.setValueNotifyingHost (c.held);
        ASSERT_EQ (bitsOf (raw.load()), bitsOf (c.held)) << c.what;

        AutomationThread host (parameter);
        bool armed = false, wrote = false;
        arm.onChange = [&] (float v) {
            if (armed || ! juce::exactlyEqual (v, c.restored))
                return;
            armed = true;
            // The next read on this thread is the restore's own look at the
            // object; the host's write lands straight after it.
            parameter.afterRead = [&] { wrote = host.write (c.automated); };
        };

        setParameterExactly (tree, "p", c.restored);

        ASSERT_TRUE (wrote) << c.what << ": the automation never arrived";
        EXPECT_EQ (bitsOf (raw.load()), bitsOf (c.automated)) << c.what << ": raw " << raw.load();
        EXPECT_EQ (bitsOf (parameterObjectValue (parameter)), bitsOf (c.automated)) << c.what;
        parameter.removeListener (&arm);
    }
}

// Without automation in the way the restored value still lands in the raw
// value, also where JUCE's tree took it as no change.
TEST (ExactParameter, RestoredValueLandsInTheRawValue)
{
    const std::pair<float, float> cases[] {
        { 0.5f, std::nextafter (0.5f, 1.0f) }, { 0.5f, std::nextafter (0.5f, 0.0f) }, { 0.0f, 1.0e-30f }, { 0.2f, 0.9f },
    };
    for (const auto& [held, restored] : cases)
    {
        TreeOnlyProcessor processor;
        juce::AudioProcessorValueTreeState tree (processor, nullptr, "T", { std::make_unique<HookedParameter>() });
        auto& parameter = *tree.getParameter ("p");
        parameter.setValueNotifyingHost (held);

        setParameterExactly (tree, "p", restored);

        EXPECT_EQ (bitsOf (tree.getRawParameterValue ("p")->load()), bitsOf (restored)) << held << " -> " << restored;
    }
}
