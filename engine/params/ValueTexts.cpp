/*
 * Turns float parameter values into host texts: whole percent, pan as C or L/R with a magnitude,
 * signed offset from 0.5, and decibels with one decimal.
 */
#include "engine/params/ValueTexts.h"

#include "engine/Utf8.h"

juce::String percentText (float value, int)
{
    return juce::String (juce::roundToInt (value * 100.0f)) + "%";
}

juce::String panText (float value, int)
{
    const int n = juce::roundToInt (value * 100.0f);
    if (n == 0)
        return "C";
    return n < 0 ? "L" + juce::String (-n) : "R" + juce::String (n);
}

juce::String bipolarText (float value, int)
{
    // Maps 0..1 onto -100..+100 around the midpoint, so 0.75 shows as +50 and 0.5 as ±0.
    const int n = juce::roundToInt ((value - 0.5f) * 200.0f);
    if (n == 0)
        return utf8 ("±0");
    return n > 0 ? "+" + juce::String (n) : juce::String (n);
}

juce::String decibelText (float value, int)
{
    return juce::String ((double) value, 1) + " dB";
}
