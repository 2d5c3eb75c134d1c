/*
 * Moves raw parameter values between the value tree and plain arrays, so a roll reads every value,
 * changes a copy, then writes back only the entries that differ.
 */
#include "editor/dice/ParameterWrites.h"

RawValues readRawValues (juce::AudioProcessorValueTreeState& state)
{
    RawValues values {};
    for (int i = 0; i < numParams; ++i)
        if (const auto* raw = state.getRawParameterValue (paramIdAt (i)))
            values[(size_t) i] = raw->load();
    return values;
}

void writeChangedValues (juce::AudioProcessorValueTreeState& state, const RawValues& before, const RawValues& after)
{
    for (int i = 0; i < numParams; ++i)
    {
        // An exact comparison means a value the dice left untouched is never rewritten.
        if (juce::exactlyEqual (before[(size_t) i], after[(size_t) i]))
            continue;
        auto* parameter = state.getParameter (paramIdAt (i));
        if (parameter == nullptr)
            continue;
        parameter->beginChangeGesture();
        // The host takes normalised values, so the raw value is first mapped through the
        // parameter's own range.
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (after[(size_t) i]));
        parameter->endChangeGesture();
    }
}

uint64_t drawDiceSeed()
{
    return (uint64_t) juce::Random::getSystemRandom().nextInt64();
}
