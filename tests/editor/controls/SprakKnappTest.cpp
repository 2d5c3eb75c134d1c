/*
 * Checks the language button: its fixed name and tooltip, its default colours and cursor, which
 * half of its face is lit, and its outline under the mouse. paintButton renders the whole button
 * onto black. tallyHalf then sorts each half's pixels into orange and grey by simple channel
 * rules. The parametrised test sets the language flag and the loaded flag before building the
 * button. It expects the lit half to hold only orange and the other half only grey.
 */
#include "support/EditorTestSupport.h"
#include "editor/controls/SprakKnapp.h"
#include "editor/texts/Texts.h"

#include <gtest/gtest.h>

using namespace editortest;

namespace
{
constexpr int buttonWidth = 38;
constexpr int buttonHeight = 14;

juce::Image paintButton (sprak::Knapp& button)
{
    // A software RGB image filled with black gives a known background, and black falls into
    // neither tally because its red is not above 90.
    juce::Image image (juce::Image::RGB, buttonWidth, buttonHeight, true, juce::SoftwareImageType());
    juce::Graphics g (image);
    g.fillAll (juce::Colours::black);
    // Passing true ignores the component's alpha level, so the pixels are the button's own
    // colours.
    button.paintEntireComponent (g, true);
    return image;
}

struct Tally
{
    int orange = 0;
    int grey = 0;
};

// Colours the text pixels of one half, away from the outline.
Tally tallyHalf (const juce::Image& image, int x0, int x1)
{
    Tally t;
    // Rows 2 to 11 leave out two rows at the top and bottom, where the outline lies.
    for (int y = 2; y < buttonHeight - 2; ++y)
        for (int x = x0; x < x1; ++x)
        {
            const auto c = image.getPixelAt (x, y);
            const int r = c.getRed(), g = c.getGreen(), b = c.getBlue();
            // Orange means red above 90 that beats both green and blue by over 50; grey means red
            // above 90 with all channels within 16 of each other; anything else, such as blended
            // edge pixels, is not counted.
            if (r > 90 && r > g + 50 && r > b + 50)
                ++t.orange;
            else if (r > 90 && std::abs (r - g) < 16 && std::abs (g - b) < 16)
                ++t.grey;
        }
    return t;
}
} // namespace

TEST (SprakKnapp, NameTooltipAndDefaultColours)
{
    ScopedLanguage language;
    sprak::Knapp button;
    EXPECT_EQ (button.getName(), "SV | EN");
    EXPECT_EQ (button.activeColour, juce::Colour (0xffff8a1fu));
    EXPECT_EQ (button.inactiveColour, juce::Colour (0xff8b8e91u));
    EXPECT_EQ (button.outlineColour, juce::Colour (0xff34383bu));
    EXPECT_EQ (button.getMouseCursor(), juce::MouseCursor (juce::MouseCursor::PointingHandCursor));

    // The tooltip names both languages and is never translated.
    ScopedLanguage::set (true);
    EXPECT_EQ (button.getTooltip(), "Svenska / English");
}

struct CodeCase
{
    const char* name;
    bool loaded;
    bool english;
    bool expectEnglishLit;
};

class SprakKnappCodes : public ::testing::TestWithParam<CodeCase>
{
};

TEST_P (SprakKnappCodes, LightsTheCodeOfTheLanguageShown)
{
    const auto& c = GetParam();
    ScopedLanguage language;
    englishFlag() = c.english;
    // Both flags are set before the button is built and painted, so it reads them as set here.
    languageLoaded = c.loaded;

    sprak::Knapp button;
    button.setBounds (0, 0, buttonWidth, buttonHeight);
    const auto image = paintButton (button);

    // The halves cover x 3 to 17 and 20 to 34; columns 18 and 19 in the middle belong to neither.
    const auto sv = tallyHalf (image, 3, buttonWidth / 2 - 1);
    const auto en = tallyHalf (image, buttonWidth / 2 + 1, buttonWidth - 3);
    const auto& lit = c.expectEnglishLit ? en : sv;
    const auto& unlit = c.expectEnglishLit ? sv : en;

    EXPECT_GT (lit.orange, 0);
    // The lit half must have no grey and the unlit half no orange, so a half drawn in both colours
    // fails.
    EXPECT_EQ (lit.grey, 0);
    EXPECT_GT (unlit.grey, 0);
    EXPECT_EQ (unlit.orange, 0);
}

INSTANTIATE_TEST_SUITE_P (Languages, SprakKnappCodes,
                          ::testing::Values (CodeCase { "swedish", true, false, false },
                                             CodeCase { "english", true, true, true },
                                             // Until an editor has settled the language, Swedish counts.
                                             CodeCase { "unresolved", false, true, false }),
                          [] (const auto& testCase) { return std::string (testCase.param.name); });

TEST (SprakKnapp, OutlineLightsUpUnderTheMouse)
{
    ScopedLanguage language;
    sprak::Knapp button;
    // A colour other than the default, so the hover check shows that the outline follows
    // activeColour.
    button.activeColour = juce::Colour (0xffe5482du);
    button.setBounds (0, 0, buttonWidth, buttonHeight);

    // The middle of the top edge is fully covered by the one-pixel outline.
    const auto rest = paintButton (button).getPixelAt (buttonWidth / 2, 0);
    EXPECT_EQ (rest, button.outlineColour);

    button.setState (juce::Button::buttonOver);
    const auto over = paintButton (button).getPixelAt (buttonWidth / 2, 0);
    // The expected hover outline is activeColour at alpha 0xb2 blended over the black background;
    // each channel may differ by 2 for rounding.
    const auto expected = juce::Colours::black.overlaidWith (button.activeColour.withAlpha ((juce::uint8) 0xb2));
    EXPECT_NEAR (over.getRed(), expected.getRed(), 2);
    EXPECT_NEAR (over.getGreen(), expected.getGreen(), 2);
    EXPECT_NEAR (over.getBlue(), expected.getBlue(), 2);
}
