#pragma once

#include <juce_core/juce_core.h>

// Value-to-text functions of the float parameters. The maximum length is
// ignored: texts are never shortened. Whole numbers are formed in 32-bit
// float and rounded with halves to even (12.5 -> 12, 37.5 -> 38).
juce::String percentText (float value, int maximumLength);
juce::String panText (float value, int maximumLength);
juce::String bipolarText (float value, int maximumLength);
juce::String decibelText (float value, int maximumLength);
