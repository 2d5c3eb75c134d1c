/*
 * Builds the processor's parameter layout from the parameter table. Each smith row is added once
 * per smith, with the ID "r<n>_" + row ID and the name "Smed <n> " + row name, and then each
 * global row is added once. `makeParameter` turns each row into the JUCE parameter type its kind
 * calls for.
 */
#include "engine/params/ParameterLayout.h"

#include "engine/params/ParameterIds.h"

namespace
{
using Layout = juce::AudioProcessorValueTreeState::ParameterLayout;

// Linear and continuous: JUCE's (min, max) constructor would snap to 0.01.
juce::NormalisableRange<float> linear (float min, float max)
{
    // An interval of 0 keeps the range continuous, and a skew of 1 keeps it linear.
    return { min, max, 0.0f, 1.0f };
}

// The smith picker's items exist only for its one parameter; the editor
// builds its own.
juce::StringArray smithNumberNames()
{
    return { "Smed 1", "Smed 2", "Smed 3", "Smed 4" };
}

template <typename Row>
std::unique_ptr<juce::RangedAudioParameter> makeParameter (const Row& row, const juce::String& id,
                                                           const juce::String& name, float def)
{
    // Every parameter uses version hint 1.
    const juce::ParameterID pid { id, 1 };
    switch (row.kind)
    {
        // A default above 0.5 starts the switch on.
        case ParamKind::boolean: return std::make_unique<juce::AudioParameterBool> (pid, name, def > 0.5f);
        case ParamKind::integer:
            return std::make_unique<juce::AudioParameterInt> (pid, name, (int) row.min, (int) row.max, (int) def);
        case ParamKind::choice:
            return std::make_unique<juce::AudioParameterChoice> (
                pid, name, row.choices != nullptr ? row.choices() : smithNumberNames(), (int) def);
        case ParamKind::real:
            return std::make_unique<juce::AudioParameterFloat> (
                pid, name, linear (row.min, row.max), def,
                juce::AudioParameterFloatAttributes().withStringFromValueFunction (row.valueText));
    }
    // Reached only by a kind outside the four handled cases, and then no parameter is returned.
    jassertfalse;
    return {};
}
} // namespace

juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout()
{
    Layout layout;
    for (int n = 0; n < numSmiths; ++n)
    {
        const auto prefix = "Smed " + juce::String (n + 1) + " ";
        for (const auto& row : smithParams)
            layout.add (makeParameter (row, smithParamId (n, row.id), prefix + row.name, row.defaults[(size_t) n]));
    }
    for (const auto& row : globalParams)
        layout.add (makeParameter (row, row.id, row.name, row.defaults[0]));
    return layout;
}
