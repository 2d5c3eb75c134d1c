#pragma once

#include "editor/texts/Texts.h"
#include "engine/BraxelProcessor.h"
#include "engine/params/ParameterIds.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

namespace juce
{
// Readable rectangles in failure messages.
template <typename T>
void PrintTo (const Rectangle<T>& r, std::ostream* os)
{
    *os << r.toString();
}
} // namespace juce

namespace smithpanel
{
inline float raw (BraxelProcessor& p, const juce::String& id)
{
    return p.parameters.getRawParameterValue (id)->load();
}

// A change as a host or a preset makes it: notified, on the message thread.
inline void setRaw (BraxelProcessor& p, const juce::String& id, float value)
{
    auto* parameter = p.parameters.getParameter (id);
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
}

// Every parameter's raw value in layout order.
inline std::vector<float> allValues (BraxelProcessor& p)
{
    std::vector<float> values;
    for (int i = 0; i < numParams; ++i)
        values.push_back (raw (p, paramIdAt (i)));
    return values;
}

// IDs whose value differs between two allValues() results.
inline juce::StringArray changedIds (const std::vector<float>& before, const std::vector<float>& after)
{
    juce::StringArray ids;
    for (size_t i = 0; i < before.size(); ++i)
        if (! juce::exactlyEqual (before[i], after[i]))
            ids.add (paramIdAt (static_cast<int> (i)));
    return ids;
}

// A press and release of the left mouse button in the middle of a component,
// delivered straight to it (no window, no message loop).
inline void click (juce::Component& c, juce::Point<float> at)
{
    auto source = juce::Desktop::getInstance().getMainMouseSource();
    const auto now = juce::Time::getCurrentTime();
    const juce::MouseEvent down (source, at, juce::ModifierKeys::leftButtonModifier,
                                 juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f, &c, &c, now, at,
                                 now, 1, false);
    const juce::MouseEvent up (source, at, juce::ModifierKeys(), juce::MouseInputSource::defaultPressure, 0.0f,
                               0.0f, 0.0f, 0.0f, &c, &c, now, at, now, 1, false);
    c.mouseDown (down);
    c.mouseUp (up);
}

inline void click (juce::Component& c)
{
    click (c, { static_cast<float> (c.getWidth()) * 0.5f, static_cast<float> (c.getHeight()) * 0.5f });
}

// Renders a component (its children too) into a software image.
inline juce::Image render (juce::Component& c, bool withChildren)
{
    juce::Image image (juce::Image::ARGB, juce::jmax (c.getWidth(), 1), juce::jmax (c.getHeight(), 1), true,
                       juce::SoftwareImageType());
    juce::Graphics g (image);
    if (withChildren)
        c.paintEntireComponent (g, true);
    else
        c.paint (g);
    return image;
}

inline bool near (juce::Colour a, juce::Colour b, int tolerance = 6)
{
    return std::abs (a.getRed() - b.getRed()) <= tolerance && std::abs (a.getGreen() - b.getGreen()) <= tolerance
           && std::abs (a.getBlue() - b.getBlue()) <= tolerance;
}

// Whether some pixel of the area has (nearly) this colour.
inline bool anyPixel (const juce::Image& image, juce::Rectangle<int> area, juce::Colour colour)
{
    area = area.getIntersection (image.getBounds());
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (near (image.getPixelAt (x, y), colour))
                return true;
    return false;
}

inline float maxBrightness (const juce::Image& image, juce::Rectangle<int> area)
{
    area = area.getIntersection (image.getBounds());
    float best = 0.0f;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            best = juce::jmax (best, image.getPixelAt (x, y).getPerceivedBrightness());
    return best;
}

// Switches the interface to English for one test and back again.
struct ScopedEnglish
{
    ScopedEnglish() : wasLoaded (languageLoaded), wasEnglish (englishFlag())
    {
        languageLoaded = true;
        englishFlag() = true;
    }
    ~ScopedEnglish()
    {
        languageLoaded = wasLoaded;
        englishFlag() = wasEnglish;
    }
    const bool wasLoaded, wasEnglish;
};

// Whether the translation table is in (so English texts can be stated literally).
} // namespace smithpanel
