/*
 * Checks the dice button from its starting state, through its random rolls, to the pixels it
 * paints. The painting tests set a size, render with renderComponent and read single pixels at
 * points worked out from where the die square lands. They compare those pixels with palette
 * colours: pips in the background colour, the die body in darkAccent or accent, and the caption
 * box in control. Each layout case first derives the die square from the component size, so every
 * probe point depends on that arithmetic.
 */
#include "support/PixelProbe.h"
#include "editor/controls/DiceButton.h"
#include "editor/look/Palette.h"

#include <gtest/gtest.h>

#include <array>

namespace
{
// The tooltip comes first and the caption second; the name comes out as dice although neither
// argument carries it.
TEST (DiceButton, NewDieShowsFiveAndKeepsItsTooltipAndCaption)
{
    DiceButton die ("Ny slinga", "SLUMPA");

    EXPECT_EQ (die.face, 5);
    EXPECT_EQ (die.label, juce::String ("SLUMPA"));
    EXPECT_EQ (die.getTooltip(), juce::String ("Ny slinga"));
    EXPECT_EQ (die.getName(), juce::String ("dice"));
}

TEST (DiceButton, RollsStayOnTheDieAndReachEveryFace)
{
    DiceButton die ({}, {});
    // Indexed by face value, so slot 0 stays unused and slots 1 to 6 count each face.
    std::array<int, 7> seen {};

    // The range checks use ASSERT, so the first face outside 1 to 6 stops the test at once; 600
    // rolls give each face many chances to appear before the second loop checks that none was
    // missed.
    for (int i = 0; i < 600; ++i)
    {
        die.roll();
        ASSERT_GE (die.face, 1);
        ASSERT_LE (die.face, 6);
        ++seen[(size_t) die.face];
    }

    for (int f = 1; f <= 6; ++f)
        EXPECT_GT (seen[(size_t) f], 0) << "face " << f;
}

// The seven pip places, as shares of the die's side.
struct Place
{
    float fx, fy;
};

constexpr Place centre { 0.5f, 0.5f }, topLeft { 0.27f, 0.27f }, bottomRight { 0.73f, 0.73f },
    topRight { 0.73f, 0.27f }, bottomLeft { 0.27f, 0.73f }, midLeft { 0.27f, 0.5f }, midRight { 0.73f, 0.5f };
// This order is the order of every pips array in FaceCase, so index i in both names the same
// place.
constexpr Place places[] { centre, topLeft, bottomRight, topRight, bottomLeft, midLeft, midRight };

struct FaceCase
{
    int face;
    std::array<bool, 7> pips; // in the order of places
};

TEST (DiceButton, EachFaceShowsItsPips)
{
    // A false entry must show the die body colour, so both a missing and an extra pip fail; for
    // example, face 6 lights the four corners and both middle side places but not the centre.
    const FaceCase cases[] {
        { 1, { true, false, false, false, false, false, false } },
        { 2, { false, true, true, false, false, false, false } },
        { 3, { true, true, true, false, false, false, false } },
        { 4, { false, true, true, true, true, false, false } },
        { 5, { true, true, true, true, true, false, false } },
        { 6, { false, true, true, true, true, true, true } },
    };

    // Without a caption a 60 x 60 die fills its frame: side 58 at (1, 1).
    DiceButton die ({}, {});
    die.setSize (60, 60);

    for (const auto& c : cases)
    {
        die.face = c.face;
        const auto image = renderComponent (die);

        for (size_t i = 0; i < std::size (places); ++i)
        {
            // For example, centre gives 1 + 0.5 * 58 = 30 on both axes, and topLeft gives 1 + 0.27
            // * 58 = 16.66.
            const auto pixel = pixelAt (image, 1.0f + places[i].fx * 58.0f, 1.0f + places[i].fy * 58.0f);
            EXPECT_EQ (argb (pixel), argb (c.pips[i] ? palette::background : palette::darkAccent))
                << "face " << c.face << ", place " << i;
        }
    }
}

struct StateCase
{
    const char* what;
    juce::Button::ButtonState state;
    juce::Colour die, box;
};

TEST (DiceButton, CaptionedDieSitsLeftOfItsBoxAndLightsUpWithTheMouse)
{
    // Each state pins both the die colour and the caption box colour, so hover and press must
    // change both.
    const StateCase cases[] {
        { "resting", juce::Button::buttonNormal, palette::darkAccent, palette::control },
        { "under the mouse", juce::Button::buttonOver, palette::accent, palette::control.brighter (0.06f) },
        { "pressed", juce::Button::buttonDown, palette::accent.brighter (0.2f), palette::control.brighter (0.15f) },
    };

    // 120 x 30: die side 20 at (5, 5); the caption box beside it.
    DiceButton die ({}, "A");
    die.setSize (120, 30);

    for (const auto& c : cases)
    {
        die.setState (c.state);
        const auto image = renderComponent (die);

        // A new die shows five, which has a centre pip at 5 + 0.5 * 20 = 15.
        EXPECT_EQ (argb (image.getPixelAt (15, 15)), argb (palette::background)) << c.what; // centre pip of 5
        // y 7 lies inside the die but above the top pip row at 5 + 0.27 * 20 = 10.4, so it shows
        // the body colour.
        EXPECT_EQ (argb (image.getPixelAt (15, 7)), argb (c.die)) << c.what;
        // x 27 lies past the die's right edge at 25, inside the caption box.
        EXPECT_EQ (argb (image.getPixelAt (27, 15)), argb (c.box)) << c.what;
        // y 3 is above the die's top edge at 5 but still in the box, so the box runs around the
        // die.
        EXPECT_EQ (argb (image.getPixelAt (15, 3)), argb (c.box)) << c.what;
    }
}

TEST (DiceButton, DieWithoutCaptionHasNoBox)
{
    // 24 x 24: die side 22 at (1, 1); nothing outside it.
    DiceButton die ({}, {});
    die.setSize (24, 24);
    const auto image = renderComponent (die);

    EXPECT_EQ (argb (image.getPixelAt (12, 12)), argb (palette::background));
    EXPECT_EQ (argb (image.getPixelAt (12, 2)), argb (palette::darkAccent));
    // The one-pixel margin around the die stays fully transparent.
    EXPECT_EQ (image.getPixelAt (12, 0).getAlpha(), 0);
    // Not a single control-coloured pixel means no caption box is drawn at all.
    EXPECT_EQ (countPixels (image, image.getBounds(), palette::control), 0);
}

TEST (DiceButton, NarrowCaptionedButtonKeepsASquareDie)
{
    // 40 x 80: frame 38 x 78, so the die is 30 x 30 centred in (5, 5, 30, 70), at (5, 25); no room for the caption.
    DiceButton die ({}, "SLUMPA");
    die.setSize (40, 80);
    const auto image = renderComponent (die);

    // Die centre: 5 + 15 = 20 across and 25 + 15 = 40 down, where the centre pip of five sits.
    EXPECT_EQ (argb (image.getPixelAt (20, 40)), argb (palette::background));
    EXPECT_EQ (argb (image.getPixelAt (20, 27)), argb (palette::darkAccent));
    // The box keeps the full height, so it still shows above the die at y 15 and below it at y 65.
    EXPECT_EQ (argb (image.getPixelAt (20, 15)), argb (palette::control));
    EXPECT_EQ (argb (image.getPixelAt (20, 65)), argb (palette::control));
    // No text-coloured pixels means the caption is dropped when only the die fits.
    EXPECT_EQ (countPixels (image, image.getBounds(), palette::text), 0);
}
} // namespace
