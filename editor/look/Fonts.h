#pragma once

#include <juce_graphics/juce_graphics.h>

// The editor draws every text in the default sans-serif face, plain or bold,
// at a height in pixels.

inline juce::Font plainFont (float height)
{
    return juce::Font (juce::FontOptions (juce::String(), height, juce::Font::plain));
}

inline juce::Font boldFont (float height)
{
    return juce::Font (juce::FontOptions (juce::String(), height, juce::Font::bold));
}
