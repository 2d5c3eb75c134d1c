/*
 * Paints a die button. With a caption, a framed box holds the die in a square at its left and the
 * caption in the rest; without one, the die fills the button. The box, frame and die colours
 * follow the pressed and highlighted states, and face chooses the pips, which roll sets to a
 * random 1 to 6 before repainting.
 */
#include "editor/controls/DiceButton.h"

#include "editor/look/Fonts.h"
#include "editor/look/Palette.h"
#include "editor/texts/Texts.h"

namespace
{
struct Pip
{
    // fx and fy are fractions of the die's side, measured from its top-left corner.
    float fx;
    float fy;
};

void drawPip (juce::Graphics& g, float x, float y, float side, Pip pip)
{
    // Pips are 18% of the side, centred on the fraction point: with side 20, a pip at fx 0.27 is
    // 3.6 wide and centred 5.4 px from the left.
    const auto diameter = 0.18f * side;
    g.fillEllipse (x + pip.fx * side - diameter / 2.0f, y + pip.fy * side - diameter / 2.0f, diameter, diameter);
}
} // namespace

DiceButton::DiceButton (const juce::String& tooltip, const juce::String& caption) : juce::Button ("dice"), label (caption)
{
    setTooltip (tooltip);
}

DiceButton::~DiceButton() = default;

void DiceButton::roll()
{
    face = 1 + juce::Random::getSystemRandom().nextInt (6);
    repaint();
}

void DiceButton::paintButton (juce::Graphics& g, bool highlighted, bool pressed)
{
    const auto frameW = juce::jmax ((float) getWidth() - 2.0f, 0.0f);
    const auto frameH = juce::jmax ((float) getHeight() - 2.0f, 0.0f);
    const juce::Rectangle<float> frame (1.0f, 1.0f, frameW, frameH);
    auto dieArea = frame;

    if (label.isNotEmpty())
    {
        auto box = palette::control;

        if (pressed)
            box = box.brighter (0.15f);
        else if (highlighted)
            box = box.brighter (0.06f);

        g.setColour (box);
        g.fillRoundedRectangle (frame, 4.0f);

        g.setColour (highlighted ? palette::accent : palette::controlOutline);
        g.drawRoundedRectangle (frame, 4.0f, 1.0f);

        g.setColour (palette::text);
        g.setFont (boldFont (12.5f));
        // The caption starts just right of a square as wide as the frame is tall: an 82 x 34
        // button has an 80 x 32 frame, so the caption starts at x = 33 and is 48 wide.
        g.drawText (tr (label), juce::Rectangle<float> (frameH + 1.0f, 1.0f, juce::jmax (frameW - frameH, 0.0f), frameH),
                    juce::Justification::centred, true);

        // The square left of the caption, inset; a button narrower than it is high caps it at its width.
        dieArea = { 5.0f, 5.0f, juce::jmax (juce::jmin (frameW, frameH) - 8.0f, 0.0f), juce::jmax (frameH - 8.0f, 0.0f) };
    }

    // The die is the largest square centred in dieArea; for the 82 x 34 button, dieArea is 24 x 24
    // at (5, 5).
    const auto side = juce::jmin (dieArea.getWidth(), dieArea.getHeight());
    const auto x = dieArea.getX() + dieArea.getWidth() / 2.0f - side / 2.0f;
    const auto y = dieArea.getY() + dieArea.getHeight() / 2.0f - side / 2.0f;

    if (pressed)
        g.setColour (palette::accent.brighter (0.2f));
    else if (highlighted)
        g.setColour (palette::accent);
    else
        g.setColour (palette::darkAccent);

    g.fillRoundedRectangle (x, y, side, side, 0.22f * side);

    g.setColour (palette::background);

    // Odd faces get the centre pip, faces from 2 up get one diagonal, faces from 4 up get the
    // other, and 6 adds the middle pair, so 5 is the centre plus four corners.
    if (face % 2 == 1)
        drawPip (g, x, y, side, { 0.5f, 0.5f });

    if (face >= 2)
    {
        drawPip (g, x, y, side, { 0.27f, 0.27f });
        drawPip (g, x, y, side, { 0.73f, 0.73f });
    }

    if (face >= 4)
    {
        drawPip (g, x, y, side, { 0.73f, 0.27f });
        drawPip (g, x, y, side, { 0.27f, 0.73f });
    }

    if (face == 6)
    {
        drawPip (g, x, y, side, { 0.27f, 0.5f });
        drawPip (g, x, y, side, { 0.73f, 0.5f });
    }
}
