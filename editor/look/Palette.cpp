/*
 * Maps a smith, a ring or a heat level to a colour or a size, and paints the framed section boxes
 * behind groups of controls. Each mapping clamps its input before indexing its fixed table, so any
 * integer or float gives a valid entry. The tables are built once, on first use, from the palette
 * constants.
 */
#include "editor/look/Palette.h"

#include "editor/look/Fonts.h"
#include "editor/texts/Texts.h"
#include "engine/params/ParamSnapshot.h"

#include <array>
#include <cmath>

juce::Colour smithColour (int32_t smith)
{
    static const std::array<juce::Colour, numSmiths> colours { palette::accent, palette::amber, palette::paleGold,
                                                               palette::steel };
    // An out-of-range smith takes the nearest end: 7 gives steel and -2 gives accent.
    return colours[(size_t) juce::jlimit (0, numSmiths - 1, (int) smith)];
}

juce::Colour heatColour (float t)
{
    static const std::array<juce::Colour, 5> stops { palette::ember, palette::darkAccent, palette::accent,
                                                     palette::amber, palette::paleGold };

    // NaN fails both comparisons of jlimit's clamp; pin it to the cold end so the index stays in range.
    const auto clamped = std::isnan (t) ? 0.0f : juce::jlimit (0.0f, 1.0f, t);
    // Five stops make four segments: t = 0.6 gives x = 2.4, segment 2, 40% of the way from accent
    // to amber. t = 1 gives x = 4, capped to segment 3 with a fraction of 1, which is exactly pale
    // gold.
    const auto x = 4.0f * clamped;
    const auto segment = juce::jmin ((int) x, 3);
    return stops[(size_t) segment].interpolatedWith (stops[(size_t) segment + 1], x - (float) segment);
}

float ringRadiusFactor (int32_t ring)
{
    static constexpr std::array<float, numSmiths> factors { 1.0f, 0.79f, 0.58f, 0.37f };
    return factors[(size_t) juce::jlimit (0, numSmiths - 1, (int) ring)];
}

void drawSection (juce::Graphics& g, juce::Rectangle<int> area, const juce::String& title, const juce::String& subtitle)
{
    const auto x = (float) area.getX();
    const auto y = (float) area.getY();
    const auto w = (float) area.getWidth();
    const auto h = (float) area.getHeight();

    g.setColour (palette::panel);
    g.fillRoundedRectangle (area.toFloat(), 6.0f);

    g.setColour (palette::panelOutline);
    // The half-pixel inset puts the 1 px outline on pixel centres; jmax keeps a tiny area from
    // producing a negative size.
    g.drawRoundedRectangle (x + 0.5f, y + 0.5f, juce::jmax (w - 1.0f, 0.0f), juce::jmax (h - 1.0f, 0.0f), 6.0f, 1.0f);

    // Without a title nothing is written, even when a subtitle is given.
    if (title.isEmpty())
        return;

    const juce::Rectangle<int> line (area.getX() + 12, area.getY() + 8, juce::jmax (area.getWidth() - 24, 0),
                                     juce::jmin (juce::jmax (area.getHeight() - 16, 0), 16));

    g.setColour (palette::text);
    g.setFont (boldFont (13.0f));
    g.drawText (tr (title), line, juce::Justification::centredLeft, true);

    if (subtitle.isNotEmpty())
    {
        g.setColour (palette::dimText);
        g.setFont (plainFont (10.0f));
        g.drawText (tr (subtitle), line, juce::Justification::centredRight, true);
    }
}
