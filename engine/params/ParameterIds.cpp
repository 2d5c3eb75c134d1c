/*
 * Builds parameter IDs in layout order: every smith's parameters first, smith by smith, then the
 * globals.
 */
#include "engine/params/ParameterIds.h"

juce::String smithParamId (int smith, const juce::String& suffix)
{
    return "r" + juce::String (smith + 1) + "_" + suffix;
}

juce::String paramIdAt (int index)
{
    jassert (index >= 0 && index < numParams);
    // Index / numSmithParams picks the smith, and the remainder picks its suffix.
    if (index < numSmiths * numSmithParams)
        return smithParamId (index / numSmithParams, smithParamSuffixes[(size_t) (index % numSmithParams)]);
    return globalParamIds[(size_t) (index - numSmiths * numSmithParams)];
}
