/*
 * Paints the language button as one outlined rounded box split into two centred halves, picking
 * each half's colour afresh on every paint; the outline turns a translucent active colour while
 * the pointer is over it.
 */
#include "editor/controls/SprakKnapp.h"

#include "editor/look/Fonts.h"
#include "editor/texts/Texts.h"

namespace sprak
{
Knapp::Knapp() : juce::Button ("SV | EN")
{
    // Both languages' names, so it reads the same whichever is shown.
    setTooltip ("Svenska / English");
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
}

Knapp::~Knapp() = default;

void Knapp::paintButton (juce::Graphics& g, bool highlighted, bool)
{
    const auto w = (float) juce::jmax (getWidth() - 1, 0);
    const auto h = (float) juce::jmax (getHeight() - 1, 0);
    // Until the language is loaded the Swedish half is lit, whatever the flag says.
    const bool english = languageLoaded && englishFlag();

    g.setColour (highlighted ? activeColour.withAlpha (0.7f) : outlineColour);
    g.drawRoundedRectangle (0.5f, 0.5f, w, h, 3.0f, 1.0f);

    // The text height follows the box but is capped at 11 px: a 14 px tall box gives h = 13 and 13
    // × 0.72 = 9.36 px.
    g.setFont (boldFont (juce::jmin (h * 0.72f, 11.0f)));

    // The right half takes w - half rather than half again, so the two halves together always
    // cover exactly w.
    const auto half = w * 0.5f;
    g.setColour (english ? inactiveColour : activeColour);
    g.drawText ("SV", juce::Rectangle<float> (0.5f, 0.5f, juce::jmax (half, 0.0f), h), juce::Justification::centred, false);
    g.setColour (english ? activeColour : inactiveColour);
    g.drawText ("EN", juce::Rectangle<float> (half + 0.5f, 0.5f, juce::jmax (w - half, 0.0f), h), juce::Justification::centred, false);
}
} // namespace sprak
