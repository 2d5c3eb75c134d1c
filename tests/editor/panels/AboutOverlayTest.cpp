#include "editor/panels/AboutOverlay.h"
#include "editor/look/Palette.h"
#include "editor/texts/Texts.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace
{
juce::MouseEvent clickEvent (juce::Component& c, juce::Point<float> at, juce::ModifierKeys::Flags button)
{
    const auto t = juce::Time::getCurrentTime();
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), at, juce::ModifierKeys (button),
                             juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                             juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
                             juce::MouseInputSource::defaultTiltY, &c, &c, t, at, t, 1, false);
}

bool near (juce::Colour a, juce::Colour b, int tolerance = 2)
{
    return std::abs (a.getRed() - b.getRed()) <= tolerance && std::abs (a.getGreen() - b.getGreen()) <= tolerance
           && std::abs (a.getBlue() - b.getBlue()) <= tolerance && std::abs (a.getAlpha() - b.getAlpha()) <= tolerance;
}

juce::Image paintOverlay (int w, int h)
{
    AboutOverlay overlay ("BRAXEL", "euklidisk smedja");
    overlay.setSize (w, h);
    juce::Image image (juce::Image::ARGB, w, h, true);
    juce::Graphics g (image);
    overlay.paint (g);
    return image;
}

juce::String runText (const juce::AttributedString& story, int index)
{
    const auto range = story.getAttribute (index).range;
    return story.getText().substring (range.getStart(), range.getEnd());
}

int countOf (const juce::String& text, const juce::String& part)
{
    int count = 0;
    for (int i = text.indexOf (part); i >= 0; i = text.indexOf (i + part.length(), part))
        ++count;
    return count;
}

// Whether any pixel of the area differs from the card's own colour.
bool hasInk (const juce::Image& image, juce::Rectangle<int> area)
{
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (! near (image.getPixelAt (x, y), palette::panel, 8))
                return true;
    return false;
}
} // namespace

TEST (AboutOverlay, StartsHiddenAndAnyClickHidesIt)
{
    AboutOverlay overlay ("BRAXEL", "euklidisk smedja");
    overlay.setBounds (0, 0, 1180, 800);
    EXPECT_FALSE (overlay.isVisible());

    struct Click
    {
        juce::Point<float> at;
        juce::ModifierKeys::Flags button;
    };
    const Click clicks[] = {
        { { 5.0f, 5.0f }, juce::ModifierKeys::leftButtonModifier },     // the veil
        { { 590.0f, 400.0f }, juce::ModifierKeys::leftButtonModifier }, // the card
        { { 590.0f, 400.0f }, juce::ModifierKeys::rightButtonModifier },
    };
    for (const auto& c : clicks)
    {
        overlay.setVisible (true);
        overlay.mouseDown (clickEvent (overlay, c.at, c.button));
        EXPECT_FALSE (overlay.isVisible()) << c.at.toString();
    }
}

TEST (AboutOverlay, TheStoryRunsPlainAndBoldInTurn)
{
    const auto story = AboutOverlay::makeStory();
    ASSERT_EQ (story.getNumAttributes(), 5);

    EXPECT_FLOAT_EQ (story.getLineSpacing(), 5.0f);
    EXPECT_EQ (story.getJustification(), juce::Justification (juce::Justification::left));
    EXPECT_EQ (story.getWordWrap(), juce::AttributedString::byWord);

    int expectedStart = 0;
    for (int i = 0; i < 5; ++i)
    {
        SCOPED_TRACE (i + 1);
        const auto& run = story.getAttribute (i);
        const bool bold = (i % 2) == 1;
        EXPECT_EQ (run.range.getStart(), expectedStart);
        EXPECT_FALSE (run.range.isEmpty());
        expectedStart = run.range.getEnd();
        EXPECT_EQ (run.font.isBold(), bold);
        EXPECT_FALSE (run.font.isItalic());
        EXPECT_FLOAT_EQ (run.font.getHeight(), 14.5f);
        EXPECT_EQ (run.colour, bold ? palette::accent : palette::text);
    }
    EXPECT_EQ (expectedStart, story.getText().length());

    const auto opening = runText (story, 0);
    const auto name = runText (story, 1);
    const auto middle = runText (story, 2);
    const auto closing = runText (story, 4);

    // The opening leads into the name with one space.
    EXPECT_TRUE (opening.endsWith (" ") && ! opening.endsWith ("  ")) << opening;
    EXPECT_FALSE (opening.containsChar ('\n'));
    EXPECT_EQ (name, name.trim());
    EXPECT_FALSE (name.containsChar ('\n'));
    // A full stop closes the opening sentence; two paragraphs follow, each ended by a blank line.
    EXPECT_TRUE (middle.startsWith (".\n\n")) << middle;
    EXPECT_TRUE (middle.endsWith ("\n\n")) << middle;
    EXPECT_EQ (countOf (middle, "\n\n"), 3);
    EXPECT_EQ (countOf (middle, "\n\n\n"), 0);
    EXPECT_EQ (runText (story, 3), "BRAXEL");
    EXPECT_TRUE (closing.startsWith (" ") && ! closing.startsWith ("  ")) << closing;
    EXPECT_FALSE (closing.containsChar ('\n'));

    // The Swedish letters arrive as letters, not as their UTF-8 bytes.
    EXPECT_TRUE (story.getText().contains (juce::String::fromUTF8 ("b\xc3\xa5tvarv")));
    EXPECT_TRUE (story.getText().contains (juce::String::fromUTF8 ("gl\xc3\xb6" "dande metall")));
}

TEST (AboutOverlay, AppendSegmentStylesEachRun)
{
    const juce::Font plain (juce::FontOptions (juce::String(), 14.5f, juce::Font::plain));
    const juce::Font bold (juce::FontOptions (juce::String(), 14.5f, juce::Font::bold));

    juce::AttributedString story;
    AboutOverlay::appendSegment (story, "\xc3\x85r ", false, plain, bold);
    AboutOverlay::appendSegment (story, "\xc3\x96N", true, plain, bold);
    AboutOverlay::appendSegment (story, " och", false, plain, bold);

    EXPECT_EQ (story.getText(), juce::String::fromUTF8 ("\xc3\x85r \xc3\x96N och"));
    ASSERT_EQ (story.getNumAttributes(), 3);
    const struct
    {
        int start, end;
        bool bold;
    } expected[] = { { 0, 3, false }, { 3, 5, true }, { 5, 9, false } };
    for (int i = 0; i < 3; ++i)
    {
        const auto& run = story.getAttribute (i);
        EXPECT_EQ (run.range, juce::Range<int> (expected[i].start, expected[i].end)) << i;
        EXPECT_TRUE (run.font == (expected[i].bold ? bold : plain)) << i;
        EXPECT_EQ (run.colour, expected[i].bold ? palette::accent : palette::text) << i;
    }
}

TEST (AboutOverlay, TheStoryFitsItsArea)
{
    juce::TextLayout layout;
    layout.createLayout (AboutOverlay::makeStory(), 592.0f, 10000000.0f);
    EXPECT_GT (layout.getHeight(), 0.0f);
    // Up to 318 px the story is drawn whole; beyond that its area is cut at 322.
    EXPECT_LE ((int) layout.getHeight() + 4, 322);
}

TEST (AboutOverlay, TheCardSitsCentredWithTruncatedOrigin)
{
    struct Case
    {
        int w, h, cx, cy;
    };
    const Case cases[] = {
        { 1180, 800, 250, 140 },
        { 679, 600, 0, 40 },
        { 600, 600, -40, 40 },
        { 601, 519, -39, 0 },   // -39.5 and -0.5 truncate toward zero
        { 700, 521, 10, 0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.w) + " x " + juce::String (c.h));
        const auto image = paintOverlay (c.w, c.h);
        const auto veil = palette::background.withAlpha (0.9f);

        if (c.cx >= 10)
        {
            EXPECT_TRUE (near (image.getPixelAt (c.cx - 10, c.cy + 260), veil))
                << image.getPixelAt (c.cx - 10, c.cy + 260).toDisplayString (true);
        }
        if (c.cx >= 0)
        {
            EXPECT_TRUE (near (image.getPixelAt (c.cx, c.cy + 300), palette::accent)) << "outline";
        }

        // The blank row between maker line and heading shows the card itself.
        const int mid = juce::jlimit (0, c.w - 1, c.cx + 340);
        EXPECT_TRUE (near (image.getPixelAt (mid, c.cy + 115), palette::panel));

        // The stripe band fills the card's top ten rows and no more: a stripe
        // starting at x covers x + 1 .. x + 9 of its bottom row.
        int stripe = c.cx + 1;
        while (stripe + 1 < 0)
            stripe += 20;
        for (int x = stripe + 1; x <= stripe + 9; ++x)
        {
            EXPECT_TRUE (near (image.getPixelAt (x, c.cy + 9), palette::accent)) << x;
            EXPECT_TRUE (near (image.getPixelAt (x, c.cy + 10), palette::panel)) << x;
        }
        // Between two stripes the card shows.
        EXPECT_TRUE (near (image.getPixelAt (stripe + 15, c.cy + 5), palette::panel));
        if (c.cy >= 2)
        {
            EXPECT_TRUE (near (image.getPixelAt (stripe + 5, c.cy - 2), veil)) << "band starts above the card";
        }
    }
}

TEST (AboutOverlay, StripesSquareOffTheTopCornersAtFullSize)
{
    const auto image = paintOverlay (1180, 800);
    // Outside the rounded outline on the top right, the last stripe (x = 911)
    // still covers the corner; on the top left no stripe reaches it.
    EXPECT_TRUE (near (image.getPixelAt (928, 141), palette::accent)) << image.getPixelAt (928, 141).toDisplayString (true);
    EXPECT_TRUE (near (image.getPixelAt (916, 149), palette::accent));
    EXPECT_TRUE (near (image.getPixelAt (251, 141), palette::background.withAlpha (0.9f), 4))
        << image.getPixelAt (251, 141).toDisplayString (true);
    // The clip stops one pixel inside the card's right edge.
    EXPECT_TRUE (near (image.getPixelAt (929, 143), palette::background.withAlpha (0.9f), 4));
}

TEST (AboutOverlay, TextSitsInItsRows)
{
    const auto image = paintOverlay (1180, 800);
    const int x0 = 294;
    const int cy = 140;
    EXPECT_TRUE (hasInk (image, { x0, cy + 38, 592, 48 })) << "family name";
    EXPECT_TRUE (hasInk (image, { x0, cy + 128, 592, 30 })) << "heading";
    // Nothing between the heading and the story, which starts at cy + 170.
    EXPECT_FALSE (hasInk (image, { x0, cy + 160, 592, 10 }));
    EXPECT_TRUE (hasInk (image, { x0, cy + 170, 592, 24 })) << "story";
    // The footer: title and subtitle on the left, the closing hint on the right.
    EXPECT_TRUE (hasInk (image, { x0, cy + 480, 60, 18 }));
    EXPECT_TRUE (hasInk (image, { x0 + 532, cy + 480, 60, 18 }));
    // The margins of the text column stay empty.
    EXPECT_FALSE (hasInk (image, { 252, cy + 20, x0 - 252 - 2, 480 }));
}

namespace
{
// Where a laid-out glyph lands in the painted card at 1180 x 800, and which of
// the two story colours its ink has.
struct GlyphInk
{
    int accent = 0;
    int text = 0;
};

GlyphInk inkOf (const juce::Image& image, juce::Point<float> origin, const juce::TextLayout::Line& line,
                const juce::TextLayout::Glyph& glyph)
{
    const auto at = origin + line.lineOrigin + glyph.anchor;
    GlyphInk ink;
    // One pixel in from the advance on each side, so a neighbour's edge does not count.
    for (int y = (int) (at.y - line.ascent); y <= (int) (at.y + 1.0f); ++y)
    {
        for (int x = (int) at.x + 1; x < (int) (at.x + glyph.width) - 1; ++x)
        {
            const auto c = image.getPixelAt (x, y);
            if (near (c, palette::panel, 24))
                continue;
            const auto warmth = c.getRed() - c.getBlue();
            if (warmth > 60)
                ++ink.accent;
            else if (warmth < 25)
                ++ink.text;
        }
    }
    return ink;
}
} // namespace

TEST (AboutOverlay, BoldRunsTakeTheAccentFromTheirFirstCharacterInBothLanguages)
{
    for (const bool english : { false, true })
    {
        const auto wasEnglish = englishFlag();
        const auto wasLoaded = languageLoaded;
        englishFlag() = english;
        languageLoaded = true;

        const auto image = paintOverlay (1180, 800);
        juce::TextLayout layout;
        layout.createLayout (AboutOverlay::makeStory(), 592.0f, 10000000.0f);
        const juce::Point<float> origin (294.0f, 310.0f);

        // The first glyph of every bold stretch ("B" of the club's name and of
        // BRAXEL) and the first glyph after it (the full stop, the space).
        std::vector<std::pair<const char*, GlyphInk>> checks;
        bool inBold = false;
        for (int l = 0; l < layout.getNumLines(); ++l)
        {
            const auto& line = layout.getLine (l);
            for (const auto* run : line.runs)
            {
                const bool bold = run->font.isBold();
                if (bold != inBold && ! run->glyphs.isEmpty())
                    checks.push_back ({ bold ? "first bold glyph" : "first plain glyph after bold",
                                        inkOf (image, origin, line, run->glyphs.getReference (0)) });
                inBold = bold;
            }
        }

        ASSERT_GE (checks.size(), 3u) << (english ? "English" : "Swedish");
        for (size_t i = 0; i < checks.size(); ++i)
        {
            const auto& [what, ink] = checks[i];
            const bool bold = juce::String (what).startsWith ("first bold");
            if (! bold && ink.accent + ink.text == 0)
                continue; // a space: no ink either way
            EXPECT_GT (bold ? ink.accent : ink.text, 0) << (english ? "English " : "Swedish ") << what << " " << i;
            EXPECT_EQ (bold ? ink.text : ink.accent, 0) << (english ? "English " : "Swedish ") << what << " " << i;
        }

        englishFlag() = wasEnglish;
        languageLoaded = wasLoaded;
    }
}
