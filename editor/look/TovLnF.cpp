/*
 * Gives the editor's stock JUCE controls the palette's colours and their own shapes: rounded
 * buttons and combo boxes, combo-box labels that narrow instead of cutting text short, and rotary
 * knobs drawn as an arc, a disc body and a pointer. The constructor registers colour IDs that the
 * drawing methods later read back through findColour, so a component that overrides one of those
 * colours changes what gets drawn. Anything it does not override falls back to LookAndFeel_V4.
 */
#include "editor/look/TovLnF.h"

#include "editor/look/Fonts.h"
#include "editor/look/Palette.h"


TovLnF::TovLnF()
{
    setColour (juce::ResizableWindow::backgroundColourId, palette::background);
    setColour (juce::TextButton::buttonColourId, palette::control);
    // The on-text colour is the background colour: a toggled button is filled with accent, so its
    // text reads dark on red.
    setColour (juce::TextButton::buttonOnColourId, palette::accent);
    setColour (juce::TextButton::textColourOffId, palette::text);
    setColour (juce::TextButton::textColourOnId, palette::background);
    setColour (juce::ComboBox::backgroundColourId, palette::control);
    setColour (juce::ComboBox::textColourId, palette::text);
    setColour (juce::ComboBox::outlineColourId, palette::controlOutline);
    setColour (juce::ComboBox::arrowColourId, palette::accent);
    setColour (juce::PopupMenu::backgroundColourId, palette::panel);
    setColour (juce::PopupMenu::textColourId, palette::text);
    setColour (juce::PopupMenu::highlightedBackgroundColourId, palette::accent);
    setColour (juce::PopupMenu::highlightedTextColourId, palette::background);
    setColour (juce::PopupMenu::headerTextColourId, palette::dimText);
    setColour (juce::Slider::rotarySliderFillColourId, palette::accent);
    setColour (juce::Slider::textBoxTextColourId, palette::text);
    setColour (juce::Slider::textBoxBackgroundColourId, palette::control);
    setColour (juce::Slider::textBoxOutlineColourId, palette::controlOutline);
    setColour (juce::Label::textColourId, palette::text);
    setColour (juce::ListBox::backgroundColourId, palette::panel);
    setColour (juce::ScrollBar::thumbColourId, palette::controlOutline);
    setColour (juce::ToggleButton::textColourId, palette::text);
    setColour (juce::ToggleButton::tickColourId, palette::accent);
}

void TovLnF::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour& backgroundColour,
                                   bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown)
{
    // The half-pixel inset keeps the 1 px outline crisp; jmax stops a zero-size button from
    // producing a negative rectangle.
    const juce::Rectangle<float> r (0.5f, 0.5f, juce::jmax ((float) button.getWidth() - 1.0f, 0.0f),
                                    juce::jmax ((float) button.getHeight() - 1.0f, 0.0f));
    const auto toggled = button.getToggleState();

    // A toggled button ignores the colour it is passed and fills with its own on colour.
    auto fill = toggled ? button.findColour (juce::TextButton::buttonOnColourId) : backgroundColour;

    // Down wins over highlighted: a pressed button is brightened by 0.15, a hovered one by 0.06.
    if (shouldDrawButtonAsDown)
        fill = fill.brighter (0.15f);
    else if (shouldDrawButtonAsHighlighted)
        fill = fill.brighter (0.06f);

    g.setColour (fill);
    g.fillRoundedRectangle (r, 4.0f);

    // A toggled button's outline matches its fill, so it shows no separate border; a hovered one
    // gets a translucent accent edge.
    if (toggled)
        g.setColour (fill);
    else if (shouldDrawButtonAsHighlighted)
        g.setColour (palette::accent.withAlpha ((juce::uint8) 0x99));
    else
        g.setColour (palette::controlOutline);

    g.drawRoundedRectangle (r, 4.0f, 1.0f);
}

juce::Font TovLnF::getTextButtonFont (juce::TextButton&, int buttonHeight)
{
    // The font is half the button height, capped at 13: a 22 px button gets 11 px, and any button
    // of 26 px or more gets 13 px.
    return boldFont (juce::jmin ((float) buttonHeight * 0.5f, 13.0f));
}

juce::Font TovLnF::getPopupMenuFont()
{
    return plainFont (14.0f);
}

// The pressed state and the arrow-button bounds are ignored; the arrow is drawn at a fixed
// distance from the right edge instead.
void TovLnF::drawComboBox (juce::Graphics& g, int width, int height, bool, int, int, int, int, juce::ComboBox& box)
{
    const auto w = (float) width;
    const auto h = (float) height;
    const juce::Rectangle<float> r (0.5f, 0.5f, juce::jmax (w - 1.0f, 0.0f), juce::jmax (h - 1.0f, 0.0f));

    g.setColour (palette::control);
    g.fillRoundedRectangle (r, 4.0f);

    // Passing true also counts focus held by a child, such as the box's own label.
    g.setColour (box.hasKeyboardFocus (true) ? palette::accent : palette::controlOutline);
    g.drawRoundedRectangle (r, 4.0f, 1.0f);

    juce::Path arrow;
    // The arrow is a small downward triangle 8 px wide, centred 14 px in from the right edge,
    // inside the right margin that positionComboBoxText leaves free.
    arrow.addTriangle (w - 18.0f, h / 2.0f - 2.0f, w - 10.0f, h / 2.0f - 2.0f, w - 14.0f, h / 2.0f + 3.0f);
    g.setColour (box.findColour (juce::ComboBox::arrowColourId));
    g.fillPath (arrow);
}

juce::Font TovLnF::getComboBoxFont (juce::ComboBox&)
{
    return boldFont (13.0f);
}

void TovLnF::positionComboBoxText (juce::ComboBox& box, juce::Label& label)
{
    // This leaves 6 px on the left and 18 px on the right for the arrow, with 1 px above and below
    // the text.
    label.setBounds (6, 1, juce::jmax (box.getWidth() - 24, 0), juce::jmax (box.getHeight() - 2, 0));
    label.setFont (getComboBoxFont (box));
}

void TovLnF::drawLabel (juce::Graphics& g, juce::Label& label)
{
    const auto font = getLabelFont (label);
    const auto text = label.getText();
    const auto area = getLabelBorderSize (label).subtractedFrom (label.getLocalBounds()).toFloat();
    // This is the scale that would fit the text, equal to the font's own scale when the text
    // already fits.
    const auto scale = horizontalScaleToFit (font, text, area.getWidth());

    // Other labels, and box texts that fit, keep JUCE's drawing. JUCE would cut
    // a box text that needs more narrowing than it allows short with an
    // ellipsis ("1/8 dott..."); a box shows its whole choice instead, narrowed
    // as far as it reads, like the ring view's centre label.
    if (dynamic_cast<juce::ComboBox*> (label.getParentComponent()) == nullptr || label.isBeingEdited()
        || juce::exactlyEqual (scale, font.getHorizontalScale()))
    {
        juce::LookAndFeel_V4::drawLabel (g, label);
        return;
    }

    // A disabled label draws its text and outline at half opacity, but its background at full
    // opacity.
    const auto alpha = label.isEnabled() ? 1.0f : 0.5f;
    g.fillAll (label.findColour (juce::Label::backgroundColourId));
    g.setColour (label.findColour (juce::Label::textColourId).withMultipliedAlpha (alpha));

    // Laid out as Graphics::drawText does, less its curtailing: held at the
    // narrowest scale a text may still run a little past its area, and must
    // keep its last letters.
    juce::GlyphArrangement glyphs;
    glyphs.addLineOfText (font.withHorizontalScale (scale), text, 0.0f, 0.0f);
    // Justifying the one line into the area places it according to the label's justification, with
    // no ellipsis added.
    glyphs.justifyGlyphs (0, glyphs.getNumGlyphs(), area.getX(), area.getY(), area.getWidth(), area.getHeight(),
                          label.getJustificationType());
    glyphs.draw (g);
    // The outline is drawn around the whole bounds, as for any other label.
    g.setColour (label.findColour (juce::Label::outlineColourId).withMultipliedAlpha (alpha));
    g.drawRect (label.getLocalBounds());
}

void TovLnF::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPosProportional,
                               float rotaryStartAngle, float rotaryEndAngle, juce::Slider& slider)
{
    // The knob uses the largest square centred in the area 2 px in from each side: a 60 × 40 area
    // gives a 56 × 36 inner area, size 36, and sx = x + 12.
    const auto areaW = juce::jmax ((float) width - 4.0f, 0.0f);
    const auto areaH = juce::jmax ((float) height - 4.0f, 0.0f);
    const auto size = juce::jmin (areaW, areaH);
    const auto sx = (float) x + 2.0f + (areaW - size) / 2.0f;
    const auto sy = (float) y + 2.0f + (areaH - size) / 2.0f;

    // The line width is 9% of the size but at least 2.5 px, and the radius runs to the middle of
    // the stroke so the stroke stays inside the square; size 36 gives lineW 3.24 and radius 16.38.
    const auto lineW = juce::jmax (0.09f * size, 2.5f);
    const auto radius = juce::jmax (size - lineW, 0.0f) / 2.0f;
    const auto cx = sx + lineW / 2.0f + radius;
    const auto cy = sy + lineW / 2.0f + radius;

    // The value's angle is linear in the slider's proportional position between the two end
    // angles.
    const auto to = rotaryStartAngle + sliderPosProportional * (rotaryEndAngle - rotaryStartAngle);
    const auto fillColour = slider.findColour (juce::Slider::rotarySliderFillColourId);
    const juce::PathStrokeType stroke (lineW, juce::PathStrokeType::curved, juce::PathStrokeType::butt);

    juce::Path track;
    track.addCentredArc (cx, cy, radius, radius, 0.0f, rotaryStartAngle, rotaryEndAngle, true);
    g.setColour (palette::panelOutline);
    g.strokePath (track, stroke);

    // A range that straddles zero (pan, gain in dB) grows its arc from the top of the sweep.
    const auto bipolar = slider.getMinimum() < 0.0 && slider.getMaximum() > 0.0;
    const auto origin = bipolar ? (rotaryStartAngle + rotaryEndAngle) / 2.0f : rotaryStartAngle;
    // Ordering the two angles means a value on the low side of a bipolar origin still gives a
    // forward arc.
    const auto from = juce::jmin (origin, to);
    const auto until = juce::jmax (origin, to);

    // At its origin the value has no arc at all, not a dot.
    if (from < until)
    {
        juce::Path value;
        value.addCentredArc (cx, cy, radius, radius, 0.0f, from, until, true);
        g.setColour (slider.isEnabled() ? fillColour : palette::dimText);
        g.strokePath (value, stroke);
    }

    // The body disc sits 1.7 line widths in from each side, so its diameter is size - 3.4 lineW;
    // for size 36 that is 36 - 11.016 = 24.984.
    const auto inset = 1.7f * lineW;
    const auto d = juce::jmax (size - 3.4f * lineW, 0.0f);
    const juce::Rectangle<float> body (sx + inset, sy + inset, d, d);
    g.setColour (palette::control);
    g.fillEllipse (body);
    g.setColour (palette::controlOutline);
    g.drawEllipse (body, 1.0f);

    juce::Path pointer;
    // The pointer is built around the origin, pointing up: it is 3 px wide, starts 3 px inside the
    // body's top edge and runs 32% of the diameter inward. Rotating it by the value angle and then
    // moving it to the body's centre aims it the same way as the arc's end.
    pointer.addRoundedRectangle (-1.5f, 3.0f - d / 2.0f, 3.0f, 0.32f * d, 1.5f);
    pointer.applyTransform (juce::AffineTransform::rotation (to).translated (body.getCentreX(), body.getCentreY()));
    g.setColour (palette::pointer);
    g.fillPath (pointer);
}
