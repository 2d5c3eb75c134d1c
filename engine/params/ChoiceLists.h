#pragma once

#include <juce_core/juce_core.h>

// The item lists of the choice parameters. The index of an item is the
// parameter's raw value, and the musical tables are indexed in the same order.
const juce::StringArray& materialNames();
const juce::StringArray& hammerNames();
const juce::StringArray& rateNames();
const juce::StringArray& teamNames();
const juce::StringArray& scaleNames();
const juce::StringArray& rootNames();
const juce::StringArray& chordNames();
const juce::StringArray& ettanNames();
const juce::StringArray& keyModeNames();
const juce::StringArray& echoTimeNames();
