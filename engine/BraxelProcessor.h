#pragma once

#include "engine/ForgeEngine.h"
#include "engine/NoteEvent.h"
#include "engine/params/ParamSnapshot.h"
#include "engine/params/SnapshotReader.h"

#include <atomic>
#include <vector>
#include <juce_audio_processors/juce_audio_processors.h>

class BraxelProcessor : public juce::AudioProcessor
{
public:
    BraxelProcessor();
    ~BraxelProcessor() override;

    const juce::String getName() const override;
    void prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock) override;
    void releaseResources() override;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    using juce::AudioProcessor::processBlock;
    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override;
    bool producesMidi() const override;
    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override;
    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int index) override;
    const juce::String getProgramName (int index) override;
    void changeProgramName (int index, const juce::String& newName) override;
    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;
    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    // Fills `out` with every parameter's current value (safe on any thread).
    ParamSnapshot& makeSnapshot (ParamSnapshot& out) const noexcept;

    // Sets a factory preset's parameters as host-notified changes.
    void applyPreset (int index);

    // Writes the first four bars of the patterns as "BRAXEL-ringar.mid" in the
    // user's temporary folder; a non-existent File when that fails. Given
    // `folderTried`, sets it to the folder it wrote or tried to write in.
    juce::File exportMidiFile (juce::File* folderTried = nullptr);

    juce::AudioProcessorValueTreeState parameters;
    ForgeEngine engine;
    std::atomic<int32_t> currentPreset { -1 };

    static constexpr int maxNoteEvents = 1024;
    static constexpr int monoChunk = 2048;

private:
    // One host-notified gesture setting a raw value, snapped by the parameter's range;
    // the value lands exactly, also next to the one held (setParameterExactly).
    void setParameterValue (const juce::String& id, float value);
    void collectNoteEvents (const juce::MidiBuffer& midi);
    void renderMono (float* out, int numSamples, double bpm, double ppq, bool isPlaying);

    double songPosition = 0.0;
    std::vector<NoteEvent> noteEvents;
    SnapshotReader snapshotReader;
    bool prepared = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BraxelProcessor)
};
