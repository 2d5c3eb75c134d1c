/*
 * Every colour lookup returns the accent colour, every ring radius factor is 1, and drawSection
 * draws nothing.
 */
#include "editor/Palette.h"

// Placeholder bodies until the look-and-feel lands.

juce::Colour smithColour (int32_t)
{
    return palette::accent;
}

juce::Colour heatColour (float)
{
    return palette::accent;
}

float ringRadiusFactor (int32_t)
{
    return 1.0f;
}

void drawSection (juce::Graphics&, juce::Rectangle<int>, const juce::String&, const juce::String&) {}
