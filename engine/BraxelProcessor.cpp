#include "engine/BraxelProcessor.h"

#include "editor/BraxelEditor.h"

#include "engine/state/FactoryPresets.h"
#include "engine/export/MidiExport.h"
#include "engine/params/ExactParameter.h"
#include "engine/params/ParameterIds.h"
#include "engine/params/ParameterLayout.h"
#include "engine/state/PluginState.h"
#include "engine/export/TempFolder.h"
#include "engine/Transport.h"

#include <cmath>
#include <optional>
#include <variant>

BraxelProcessor::BraxelProcessor()
    : juce::AudioProcessor (BusesProperties().withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      parameters (*this, nullptr, "BRAXEL", createParameterLayout()),
      snapshotReader (parameters)
{
    noteEvents.reserve (maxNoteEvents);
    applyPreset (0);
}

BraxelProcessor::~BraxelProcessor() = default;

const juce::String BraxelProcessor::getName() const { return "BRAXEL"; }

void BraxelProcessor::prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock)
{
    engine.prepare (sampleRate, maximumExpectedSamplesPerBlock);
    prepared = true;
}

void BraxelProcessor::releaseResources() {}

// After a stop, the loudest settings at the slowest tempo (full echo feedback
// with the echo at its 2 s cap) need up to 125 s to fall below -96 dBFS for
// good, at any rate from 8 to 384 kHz; the presets need up to 15 s.
// braxel_tail (scripts/tail.sh) measures it.
double BraxelProcessor::getTailLengthSeconds() const { return 130.0; }
bool BraxelProcessor::acceptsMidi() const { return true; }
bool BraxelProcessor::producesMidi() const { return false; }

juce::AudioProcessorEditor* BraxelProcessor::createEditor()
{
    return new BraxelEditor (*this);
}

bool BraxelProcessor::hasEditor() const { return true; }
int BraxelProcessor::getNumPrograms() { return 1; }
int BraxelProcessor::getCurrentProgram() { return 0; }
void BraxelProcessor::setCurrentProgram (int) {}
const juce::String BraxelProcessor::getProgramName (int) { return {}; }
void BraxelProcessor::changeProgramName (int, const juce::String&) {}

void BraxelProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    writePluginState (parameters, currentPreset, destData);
}

void BraxelProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    // Everything is checked before the first parameter moves, so a rejected
    // block leaves the forge exactly as it was.
    const auto decoded = decodePluginState (parameters, data, sizeInBytes);
    if (! decoded)
        return;
    // A host gives no way to report a failure; nothing may be thrown at it.
    try
    {
        for (int i = 0; i < numParams; ++i)
            if (const auto& value = decoded->values[(size_t) i])
                setParameterValue (paramIdAt (i), *value);
        currentPreset.exchange (decoded->preset);
    }
    catch (...)
    {
    }
}

bool BraxelProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto main = layouts.getMainOutputChannelSet();
    return main == juce::AudioChannelSet::stereo() || main == juce::AudioChannelSet::mono();
}

ParamSnapshot& BraxelProcessor::makeSnapshot (ParamSnapshot& out) const noexcept
{
    return snapshotReader.read (out);
}

void BraxelProcessor::setParameterValue (const juce::String& id, float value)
{
    setParameterExactly (parameters, id, value);
}

namespace
{
// The raw value a preset stores in `field` of `record`; nothing for a
// parameter that presets leave alone.
template <typename Record, typename Field>
std::optional<float> presetValue (const Record& record, const Field& field)
{
    if (std::holds_alternative<KeptByPresets> (field))
        return std::nullopt;
    if (std::holds_alternative<OffInPresets> (field))
        return 0.0f;
    if (const auto* flag = std::get_if<bool Record::*> (&field))
        return record.**flag ? 1.0f : 0.0f;
    if (const auto* number = std::get_if<int32_t Record::*> (&field))
        return (float) (record.**number);
    return record.**std::get_if<float Record::*> (&field);
}
} // namespace

void BraxelProcessor::applyPreset (int index)
{
    const auto& presets = factoryPresets();
    if (index < 0 || index >= (int) presets.size())
        return;
    const auto& preset = presets[(size_t) index];

    for (int n = 0; n < numSmiths; ++n)
        for (const auto& row : smithParams)
            if (const auto value = presetValue (preset.smiths[(size_t) n], row.preset))
                setParameterValue (smithParamId (n, row.id), *value);

    for (const auto& row : globalParams)
        if (const auto value = presetValue (preset, row.preset))
            setParameterValue (row.id, *value);

    currentPreset.exchange (index);
}

juce::File BraxelProcessor::exportMidiFile (juce::File* folderTried)
{
    ParamSnapshot snap;
    makeSnapshot (snap);
    const auto folder = TempFolder::open();
    if (folderTried != nullptr)
        *folderTried = folder.attemptedPath();
    return writeMidiFile (makePatternMidiFile (snap), folder);
}

void BraxelProcessor::collectNoteEvents (const juce::MidiBuffer& midi)
{
    noteEvents.clear();
    for (const auto meta : midi)
    {
        if ((int) noteEvents.size() >= maxNoteEvents)
            break;
        // Note messages are three bytes; anything longer (SysEx) is skipped
        // without being copied, since a juce::MidiMessage of it would allocate.
        if (meta.numBytes != 3)
            continue;
        const auto status = meta.data[0] & 0xf0;
        if (status != 0x90 && status != 0x80)
            continue;
        // A data byte with its top bit set is a status byte: the message is
        // broken, and masking it would turn it into some other, valid note.
        if (((meta.data[1] | meta.data[2]) & 0x80) != 0)
            continue;
        const auto velocity = meta.data[2];
        NoteEvent e;
        e.sampleOffset = meta.samplePosition;
        e.note = meta.data[1];
        e.velocity = (float) velocity * (1.0f / 127.0f);
        e.on = status == 0x90 && velocity > 0;
        noteEvents.push_back (e);
    }
}

void BraxelProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    juce::ScopedNoDenormals noDenormals;
    buffer.clear();

    const int numSamples = buffer.getNumSamples();
    const double sampleRate = getSampleRate();
    if (numSamples <= 0 || buffer.getNumChannels() <= 0 || ! prepared || ! (sampleRate > 0.0))
        return;

    const auto* head = getPlayHead();
    const auto transport = resolveTransport (head != nullptr ? head->getPosition()
                                                             : juce::Optional<juce::AudioPlayHead::PositionInfo> {},
                                             songPosition);

    collectNoteEvents (midi);

    float* left = buffer.getWritePointer (0);
    if (buffer.getNumChannels() >= 2 && buffer.getWritePointer (1) != left)
    {
        ParamSnapshot snap;
        makeSnapshot (snap);
        engine.render (snap, transport.bpm, transport.ppq, transport.playing, left, buffer.getWritePointer (1),
                       numSamples, noteEvents.data(), (int) noteEvents.size());
    }
    else
    {
        renderMono (left, numSamples, transport.bpm, transport.ppq, transport.playing);
    }

    songPosition = transport.ppq + (double) numSamples * transport.bpm / 60.0 / sampleRate;
}

void BraxelProcessor::renderMono (float* out, int numSamples, double bpm, double ppq, bool isPlaying)
{
    float scratch[monoChunk];
    const double sampleRate = getSampleRate();
    size_t firstEvent = 0;

    for (int offset = 0; offset < numSamples; offset += monoChunk)
    {
        const int length = std::min (monoChunk, numSamples - offset);
        std::fill (scratch, scratch + length, 0.0f);

        // Each chunk gets the events that fall inside it, rebased to its start,
        // so a note-off late in a long block is not lost.
        size_t endEvent = firstEvent;
        while (endEvent < noteEvents.size() && noteEvents[endEvent].sampleOffset < offset + length)
            noteEvents[endEvent++].sampleOffset -= offset;

        ParamSnapshot snap;
        makeSnapshot (snap);
        engine.render (snap, bpm, ppq + (double) offset * bpm / 60.0 / sampleRate, isPlaying, out + offset, scratch,
                       length, noteEvents.data() + firstEvent, (int) (endEvent - firstEvent));

        for (int i = 0; i < length; ++i)
            out[offset + i] = (out[offset + i] + scratch[i]) * 0.5f;

        firstEvent = endEvent;
    }
}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new BraxelProcessor();
}
