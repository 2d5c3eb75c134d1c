/*
 * Checks the palette helpers with tables of inputs and expected results: heatColour along its
 * five-stop ramp, smithColour and ringRadiusFactor with indices clamped to their ends, and
 * drawSection through pixels read from images it paints. Colours are compared as argb values, or
 * with closeTo within a small tolerance where blending or antialiasing rounds.
 */
#include "support/PixelProbe.h"
#include "editor/look/Palette.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
// The extremes of int32_t check the clamping at both far ends of the index range.
constexpr auto intMin = std::numeric_limits<int32_t>::min();
constexpr auto intMax = std::numeric_limits<int32_t>::max();

// One input to heatColour and the colour it must give.
struct HeatCase
{
    float t;
    juce::Colour expected;
};

TEST (PaletteHeatColour, HitsEachStopAndClampsOutsideTheRamp)
{
    // Stops sit every quarter: 0 ember, 0.25 darkAccent, 0.5 accent, 0.75 amber, 1 paleGold;
    // anything below 0 or above 1, infinities included, takes the end stop.
    const HeatCase cases[] {
        { -0.3f, palette::ember },    { 0.0f, palette::ember },  { 0.25f, palette::darkAccent },
        { 0.5f, palette::accent },    { 0.75f, palette::amber }, { 1.0f, palette::paleGold },
        { 7.0f, palette::paleGold },  { -std::numeric_limits<float>::infinity(), palette::ember },
        { std::numeric_limits<float>::infinity(), palette::paleGold },
    };

    for (const auto& c : cases)
        EXPECT_EQ (argb (heatColour (c.t)), argb (c.expected)) << "t = " << c.t;
}

TEST (PaletteHeatColour, BlendsWithinTheSegmentItFallsIn)
{
    struct Between
    {
        float t;
        juce::Colour from, to;
    };

    // Halfway through each quarter; a wrong segment index lands on a different pair of stops.
    const Between cases[] {
        { 0.125f, palette::ember, palette::darkAccent },
        { 0.375f, palette::darkAccent, palette::accent },
        { 0.625f, palette::accent, palette::amber },
        { 0.875f, palette::amber, palette::paleGold },
    };

    for (const auto& c : cases)
    {
        // The expected colour averages each channel with integer division, so 10 and 21 give 15;
        // closeTo allows 1 per channel for the ramp's own rounding.
        const auto halfway = juce::Colour::fromRGB ((juce::uint8) ((c.from.getRed() + c.to.getRed()) / 2),
                                                    (juce::uint8) ((c.from.getGreen() + c.to.getGreen()) / 2),
                                                    (juce::uint8) ((c.from.getBlue() + c.to.getBlue()) / 2));
        EXPECT_TRUE (closeTo (heatColour (c.t), halfway, 1))
            << "t = " << c.t << ": " << argb (heatColour (c.t)) << " vs " << argb (halfway);
    }
}

TEST (PaletteHeatColour, NotANumberStaysOnTheRamp)
{
    // NaN must come out as the first stop, ember.
    EXPECT_EQ (argb (heatColour (std::numeric_limits<float>::quiet_NaN())), argb (palette::ember));
}

TEST (PaletteSmithColour, EachSmithAndClampedIndices)
{
    // Smiths 0, 1 and 2 take accent, amber and paleGold; 3 and above take steel, below 0 accent.
    const std::pair<int32_t, juce::Colour> cases[] {
        { intMin, palette::accent }, { -2, palette::accent },  { 0, palette::accent },  { 1, palette::amber },
        { 2, palette::paleGold },    { 3, palette::steel },    { 10, palette::steel },  { intMax, palette::steel },
    };

    for (const auto& [smith, expected] : cases)
        EXPECT_EQ (argb (smithColour (smith)), argb (expected)) << "smith " << smith;
}

TEST (PaletteRingRadiusFactor, EachRingAndClampedIndices)
{
    // Ring factors step down by 0.21 from 1.0 at ring 0 to 0.37 at ring 3; indices below 0 clamp
    // to ring 0 and above 3 to ring 3.
    const std::pair<int32_t, float> cases[] {
        { intMin, 1.0f }, { -1, 1.0f }, { 0, 1.0f },  { 1, 0.79f },
        { 2, 0.58f },     { 3, 0.37f }, { 9, 0.37f }, { intMax, 0.37f },
    };

    for (const auto& [ring, expected] : cases)
        EXPECT_FLOAT_EQ (ringRadiusFactor (ring), expected) << "ring " << ring;
}

// The title line of a 240 x 60 section at the origin: (12, 8, 216, 16).
const juce::Rectangle<int> titleLine { 12, 8, 216, 16 };

// Paints a section filling a blank 240 x 60 image, so its layout matches titleLine.
juce::Image paintSection (const juce::String& title, const juce::String& subtitle)
{
    auto image = blankImage (240, 60);
    juce::Graphics g (image);
    drawSection (g, image.getBounds(), title, subtitle);
    return image;
}

TEST (PaletteDrawSection, BoxFilledInPanelAndRimmedInPanelOutline)
{
    const auto image = paintSection ("SMEDJAN", {});

    // (120, 45) lies below the title line inside the box, where only the panel fill shows.
    EXPECT_EQ (argb (image.getPixelAt (120, 45)), argb (palette::panel));

    // The midpoints of the four edges must carry the outline; tolerance 2 covers antialiasing at
    // the edge.
    for (const auto& rim : { juce::Point<int> (120, 0), { 120, 59 }, { 0, 30 }, { 239, 30 } })
        EXPECT_TRUE (closeTo (image.getPixelAt (rim.x, rim.y), palette::panelOutline, 2))
            << rim.toString() << ": " << argb (image.getPixelAt (rim.x, rim.y));
}

TEST (PaletteDrawSection, TitleLeftInTextSubtitleRightInDimText)
{
    const auto image = paintSection ("SMEDJAN", "under");
    // The title is sought in the left half of the line and the subtitle in the right half, so each
    // is measured apart.
    const auto leftHalf = titleLine.withWidth (titleLine.getWidth() / 2);
    const auto rightHalf = titleLine.withTrimmedLeft (titleLine.getWidth() / 2);

    const auto titleRed = brightestRed (image, leftHalf);
    const auto subtitleRed = brightestRed (image, rightHalf);

    // The title must be more than 0x20 redder than dimText and the subtitle more than 0x30 redder
    // than the panel, each no redder than its own colour.
    EXPECT_GT (titleRed, palette::dimText.getRed() + 0x20);
    EXPECT_LE (titleRed, palette::text.getRed());
    EXPECT_GT (subtitleRed, palette::panel.getRed() + 0x30);
    EXPECT_LE (subtitleRed, palette::dimText.getRed());
}

TEST (PaletteDrawSection, WithoutATitleTheSubtitleIsNotDrawnEither)
{
    const auto image = paintSection ({}, "under");
    // Every pixel of the title line must still be panel, so neither text was painted.
    const auto panelPixels = countPixels (image, titleLine, palette::panel);

    EXPECT_EQ (panelPixels, titleLine.getWidth() * titleLine.getHeight());
}

TEST (PaletteDrawSection, TextStaysInsideItsLineOnATinyArea)
{
    // 20 x 10: the title line shrinks to nothing, so nothing but the box may be painted.
    auto image = blankImage (20, 10);
    juce::Graphics g (image);
    drawSection (g, image.getBounds(), "SMEDJAN", "under");

    // The whole image is searched, not only the line, so text spilling outside it is caught as
    // well.
    EXPECT_LE (brightestRed (image, image.getBounds()), palette::panelOutline.getRed());
}
} // namespace
