#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <cmath>
#include <cstdlib>
#include <string>

// Paints a component (and its children) into a software image, the way the screen would see it,
// over an opaque backdrop when one is given (text edges on a transparent image do not keep their colour).
inline juce::Image renderComponent (juce::Component& component, juce::Colour backdrop = juce::Colours::transparentBlack)
{
    juce::Image image (juce::Image::ARGB, juce::jmax (component.getWidth(), 1), juce::jmax (component.getHeight(), 1),
                       true, juce::SoftwareImageType());
    juce::Graphics g (image);
    g.fillAll (backdrop);
    component.paintEntireComponent (g, false);
    return image;
}

inline juce::Image blankImage (int width, int height)
{
    return juce::Image (juce::Image::ARGB, width, height, true, juce::SoftwareImageType());
}

// The pixel whose square holds the point; callers pick points well inside a filled shape.
inline juce::Colour pixelAt (const juce::Image& image, float x, float y)
{
    return image.getPixelAt ((int) std::floor (x), (int) std::floor (y));
}

inline bool closeTo (juce::Colour a, juce::Colour b, int tolerance)
{
    return std::abs (a.getRed() - b.getRed()) <= tolerance && std::abs (a.getGreen() - b.getGreen()) <= tolerance
           && std::abs (a.getBlue() - b.getBlue()) <= tolerance && std::abs (a.getAlpha() - b.getAlpha()) <= tolerance;
}

inline int countPixels (const juce::Image& image, juce::Rectangle<int> area, juce::Colour colour)
{
    int count = 0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (image.getPixelAt (x, y) == colour)
                ++count;
    return count;
}

// ARGB as text, so a failed comparison reads as colours.
inline std::string argb (juce::Colour c)
{
    return c.toDisplayString (true).toStdString();
}

// Small text never covers a whole pixel, so its colour shows as the brightest red in its area:
// a blend towards the text colour never gets past it.
inline int brightestRed (const juce::Image& image, juce::Rectangle<int> area)
{
    int brightest = 0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            brightest = juce::jmax (brightest, (int) image.getPixelAt (x, y).getRed());
    return brightest;
}

// How many pixels of the area differ between two images by more than the tolerance in some channel.
inline int differingPixels (const juce::Image& a, const juce::Image& b, juce::Rectangle<int> area, int tolerance = 0)
{
    area = area.getIntersection (a.getBounds()).getIntersection (b.getBounds());
    int count = 0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (! closeTo (a.getPixelAt (x, y), b.getPixelAt (x, y), tolerance))
                ++count;
    return count;
}
