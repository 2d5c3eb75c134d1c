#pragma once

#include <juce_graphics/juce_graphics.h>

#include <algorithm>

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

// The horizontal scale at which a one-line text fits a width: the font's own
// where it fits, else narrowed just enough, but never below 0.7, where a
// narrower text would no longer read. Below that the text runs over its width
// rather than being cut short.
inline float horizontalScaleToFit (const juce::Font& font, const juce::String& text, float width)
{
    constexpr float narrowest = 0.7f;
    const float usual = font.getHorizontalScale();
    const float textWidth = juce::GlyphArrangement::getStringWidth (font, text);
    if (textWidth <= width)
        return usual;
    // The width follows the scale, so this is the widest scale that fits.
    return std::max (narrowest, usual * width / textWidth);
}
