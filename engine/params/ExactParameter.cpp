#include "engine/params/ExactParameter.h"

#include <bit>

float parameterObjectValue (const juce::RangedAudioParameter& parameter)
{
    return parameter.convertFrom0to1 (parameter.getValue());
}

void setParameterExactly (juce::AudioProcessorValueTreeState& parameters, const juce::String& id, float value)
{
    auto* parameter = parameters.getParameter (id);
    auto* rawValue = parameters.getRawParameterValue (id);
    if (parameter == nullptr || rawValue == nullptr)
        return;

    parameter->beginChangeGesture();
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
    parameter->endChangeGesture();

    // Compared by bits: a change JUCE dropped as "approximately equal" is
    // exactly the case to catch. A host's automation writes the raw value on
    // the audio thread (the VST3 wrapper notifies the tree from there), so the
    // value is read before the object's and stored only if it has not moved
    // since: a write that lands in between is newer than this restore and
    // stands, as it does in the parameter object.
    auto seen = rawValue->load();
    const auto landed = parameterObjectValue (*parameter);
    if (std::bit_cast<uint32_t> (seen) != std::bit_cast<uint32_t> (landed))
        rawValue->compare_exchange_strong (seen, landed);
}
