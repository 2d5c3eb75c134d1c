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
    // exactly the case to catch. The raw value is an atomic the audio thread
    // only reads, so storing into it directly is safe.
    const auto landed = parameterObjectValue (*parameter);
    if (std::bit_cast<uint32_t> (rawValue->load()) != std::bit_cast<uint32_t> (landed))
        rawValue->store (landed);
}
