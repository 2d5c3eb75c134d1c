/*
 * Checks the TovLnF look-and-feel: which colour ids take palette colours and which keep
 * LookAndFeel_V4's defaults, the fonts it hands out, where and how combo box text is laid out, and
 * how knobs, text buttons and combo boxes are painted, by drawing into images and reading single
 * pixels. KnobRig and ComboRig set the look-and-feel on a component and clear it in their
 * destructors before lnf is destroyed; the other tests clear it by hand at the end of each case.
 */
#include "support/PixelProbe.h"
#include "editor/look/Palette.h"
#include "editor/look/TovLnF.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// Knob angles are written in multiples of pi, measured clockwise from the top as onArc reads them.
constexpr float pi = juce::MathConstants<float>::pi;

TEST (TovLnF, ColourTableTakesThePalette)
{
    // Each listed id must resolve to its palette colour.
    const std::pair<int, juce::Colour> table[] {
        { juce::ResizableWindow::backgroundColourId, palette::background },
        { juce::TextButton::buttonColourId, palette::control },
        { juce::TextButton::buttonOnColourId, palette::accent },
        { juce::TextButton::textColourOffId, palette::text },
        { juce::TextButton::textColourOnId, palette::background },
        { juce::ComboBox::backgroundColourId, palette::control },
        { juce::ComboBox::textColourId, palette::text },
        { juce::ComboBox::outlineColourId, palette::controlOutline },
        { juce::ComboBox::arrowColourId, palette::accent },
        { juce::PopupMenu::backgroundColourId, palette::panel },
        { juce::PopupMenu::textColourId, palette::text },
        { juce::PopupMenu::highlightedBackgroundColourId, palette::accent },
        { juce::PopupMenu::highlightedTextColourId, palette::background },
        { juce::PopupMenu::headerTextColourId, palette::dimText },
        { juce::Slider::rotarySliderFillColourId, palette::accent },
        { juce::Slider::textBoxTextColourId, palette::text },
        { juce::Slider::textBoxBackgroundColourId, palette::control },
        { juce::Slider::textBoxOutlineColourId, palette::controlOutline },
        { juce::Label::textColourId, palette::text },
        { juce::ListBox::backgroundColourId, palette::panel },
        { juce::ScrollBar::thumbColourId, palette::controlOutline },
        { juce::ToggleButton::textColourId, palette::text },
        { juce::ToggleButton::tickColourId, palette::accent },
    };

    TovLnF lnf;
    for (const auto& [id, colour] : table)
        EXPECT_EQ (argb (lnf.findColour (id)), argb (colour)) << "colour id 0x" << std::hex << id;
}

TEST (TovLnF, OtherColoursKeepTheDarkScheme)
{
    // Ids the look-and-feel leaves alone must match a plain LookAndFeel_V4, whose default scheme
    // is the dark one.
    const int untouched[] {
        juce::Slider::rotarySliderOutlineColourId, juce::Slider::thumbColourId,    juce::Slider::trackColourId,
        juce::TextEditor::backgroundColourId,      juce::TextEditor::textColourId, juce::Label::backgroundColourId,
        juce::TooltipWindow::backgroundColourId,   juce::TooltipWindow::textColourId,
        juce::DocumentWindow::textColourId,        juce::ScrollBar::trackColourId,
    };

    TovLnF lnf;
    juce::LookAndFeel_V4 dark;
    for (const auto id : untouched)
        EXPECT_EQ (argb (lnf.findColour (id)), argb (dark.findColour (id))) << "colour id 0x" << std::hex << id;
}

// A font handed out by the look-and-feel, with the height and boldness it must have.
struct FontCase
{
    const char* what;
    juce::Font font;
    float height;
    bool bold;
};

TEST (TovLnF, Fonts)
{
    TovLnF lnf;
    juce::TextButton button;
    juce::ComboBox box;

    // Button font height depends on the height passed in: 30 gives 13 and 20 gives 10; combo boxes
    // use 13 bold and popup menus 14 regular.
    const FontCase cases[] {
        { "text button 30 px", lnf.getTextButtonFont (button, 30), 13.0f, true },
        { "text button 20 px", lnf.getTextButtonFont (button, 20), 10.0f, true },
        { "combo box", lnf.getComboBoxFont (box), 13.0f, true },
        { "popup menu", lnf.getPopupMenuFont(), 14.0f, false },
    };

    for (const auto& c : cases)
    {
        EXPECT_FLOAT_EQ (c.font.getHeight(), c.height) << c.what;
        EXPECT_EQ (c.font.isBold(), c.bold) << c.what;
        EXPECT_FALSE (c.font.isItalic()) << c.what;
    }
}

TEST (TovLnF, ComboTextSitsLeftOfTheArrowAndNeverGoesNegative)
{
    TovLnF lnf;
    juce::ComboBox box;
    juce::Label label;

    box.setSize (120, 24);
    lnf.positionComboBoxText (box, label);
    // A 120 x 24 box puts the label at x 6, y 1, 96 wide and 22 high, leaving the 18 px from 102
    // to 120 for the arrow.
    EXPECT_EQ (label.getBounds(), juce::Rectangle<int> (6, 1, 96, 22));
    EXPECT_FLOAT_EQ (label.getFont().getHeight(), 13.0f);
    EXPECT_TRUE (label.getFont().isBold());

    // A 10 x 1 box leaves no room; width and height clamp at 0 instead of going negative.
    box.setSize (10, 1);
    lnf.positionComboBoxText (box, label);
    EXPECT_EQ (label.getBounds(), juce::Rectangle<int> (6, 1, 0, 0));
}

// The echo-time box of the main panel is 78 x 26: its label (x 6, 54 wide) has
// 44 px for text between its borders. A text too wide for them is narrowed,
// never below 0.7, and shown whole, running a little into the border if it
// must: it ends where the whole text at that scale ends, in its last letter.
TEST (TovLnF, ComboTextTooWideIsNarrowedAndNeverCutShort)
{
    struct Case
    {
        const char* text;
        float scale;   // the narrowing the text needs, held at 0.7
        bool endsTall; // its last letter reaches the top of the line
    };
    // A scale of 0 marks a case without a fixed narrowing; it is then expected to fill all 44 px.
    const Case cases[] {
        { "1/8 dotted", 0.7f, true }, // would need 0.67
        { "1/4 dotted", 0.7f, true },
        { "1/8 punkt", 0.0f, false }, // about 0.73: as far as it needs
        { "1/16T", 1.0f, true },      // fits as it is
    };

    for (const auto& c : cases)
    {
        TovLnF lnf;
        juce::ComboBox box;
        box.setLookAndFeel (&lnf);
        box.setSize (78, 26);
        box.addItem (c.text, 1);
        box.setSelectedId (1, juce::dontSendNotification);
        // The whole box is rendered over the background, so ink can be found by its red level.
        const auto image = renderComponent (box, palette::background);

        // Ink: text-coloured pixels between the box's rim and its arrow (which starts at x 60).
        int left = 78, right = -1, top = 26, bottom = -1;
        const auto isInk = [&] (int x, int y) {
            return image.getPixelAt (x, y).getRed() > palette::control.getRed() + 60;
        };
        // The bounding box of ink is gathered from x 2 to 59 and y 2 to 23, inside the rim and
        // left of the arrow.
        for (int y = 2; y < 24; ++y)
            for (int x = 2; x < 60; ++x)
                if (isInk (x, y))
                {
                    left = std::min (left, x);
                    right = std::max (right, x);
                    top = std::min (top, y);
                    bottom = std::max (bottom, y);
                }
        ASSERT_GE (right, 0) << c.text;

        // fullWidth is the text at full size in the box's font; the expected width is scale times
        // that, or all 44 px when the case has no fixed scale.
        const auto fullWidth = juce::GlyphArrangement::getStringWidth (lnf.getComboBoxFont (box), c.text);
        const auto drawnWidth = c.scale > 0.0f ? c.scale * fullWidth : 44.0f;
        // The ink ends within a glyph's side bearing of where the whole text ends; a last letter
        // dropped for room ends it a letter short.
        EXPECT_GE ((float) right, 11.0f + drawnWidth - 3.0f) << c.text << ": cut short";
        EXPECT_LE ((float) right, 11.0f + drawnWidth + 1.0f) << c.text << ": not narrowed enough";
        EXPECT_GE (left, 11) << c.text;

        if (c.endsTall)
        {
            // An ellipsis would only dot the bottom of the line.
            int lastTop = 26;
            // Searches the last two ink columns for their highest ink; a tall last letter reaches
            // within one pixel of the top of all ink.
            for (int y = top; y <= bottom; ++y)
                for (int x = right - 1; x <= right; ++x)
                    if (isInk (x, y))
                        lastTop = std::min (lastTop, y);
            EXPECT_LE (lastTop, top + 1) << c.text << ": the last letter is missing";
        }
        // Cleared before lnf goes out of scope at the end of the iteration.
        box.setLookAndFeel (nullptr);
    }
}

//==============================================================================
// Knob face: a 104 x 104 area gives size 100 at (2, 2), a 9 px line, arc radius 45.5 about (52, 52),
// and a body of diameter 69.4 about the same centre.
constexpr float centre = 52.0f;
// Half the size less half the line: 100 / 2 - 9 / 2 = 45.5.
constexpr float arcRadius = 45.5f;

juce::Colour onArc (const juce::Image& image, float angle, float radius = arcRadius)
{
    // Angles run clockwise from the top: x grows with sin and y shrinks with cos, so 2 pi is
    // straight up at (52, 6.5) and 1.5 pi straight left at (6.5, 52).
    return pixelAt (image, centre + radius * std::sin (angle), centre - radius * std::cos (angle));
}

// Holds a slider inside a parent that carries the look-and-feel, so a test can disable either one;
// the destructor clears the look-and-feel before the members, lnf last, are destroyed.
struct KnobRig
{
    TovLnF lnf;
    juce::Component parent;
    juce::Slider slider { juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::NoTextBox };
    // The sweep runs from 1.25 pi at lower left to 2.75 pi at lower right, 1.5 pi in all, passing
    // the top at 2 pi.
    float start = 1.25f * pi;
    float end = 2.75f * pi;

    KnobRig()
    {
        parent.setLookAndFeel (&lnf);
        parent.addAndMakeVisible (slider);
        parent.setBounds (0, 0, 104, 104);
        slider.setBounds (parent.getLocalBounds());
    }

    ~KnobRig() { parent.setLookAndFeel (nullptr); }

    // Sets the slider's range and value, then calls drawRotarySlider directly over the whole 104 x
    // 104 area with the proportion computed here.
    juce::Image draw (double min, double max, double value)
    {
        slider.setRange (min, max);
        slider.setValue (value, juce::dontSendNotification);
        const auto proportion = (float) ((value - min) / (max - min));

        auto image = blankImage (104, 104);
        juce::Graphics g (image);
        lnf.drawRotarySlider (g, 0, 0, 104, 104, proportion, start, end, slider);
        return image;
    }

    float angleOf (double min, double max, double value) const
    {
        // Maps a value linearly onto the sweep: 0.5 in 0..1 gives 1.25 pi + 0.5 * 1.5 pi = 2 pi,
        // the top.
        return start + (float) ((value - min) / (max - min)) * (end - start);
    }
};

struct ArcCase
{
    const char* what;
    double min, max, value;
    float filledAngle;   // an angle the value arc must cover (NaN: none)
    float trackAngle;    // an angle only the track may cover
};

TEST (TovLnF, ValueArcStartsAtTheSweepStartOrAtTheTopForRangesAcrossZero)
{
    constexpr auto none = std::numeric_limits<float>::quiet_NaN();
    // Ranges across zero fill from the top: volume 0 in -30..6 sits at 1.25 pi + 30 / 36 * 1.5 pi
    // = 2.5 pi, so the arc from 2 pi covers 2.25 pi while 1.8 pi stays track; a range starting at
    // 0 fills from 1.25 pi instead.
    const ArcCase cases[] {
        { "unipolar at half", 0.0, 1.0, 0.5, 1.6f * pi, 2.4f * pi },
        { "unipolar at minimum", 0.0, 1.0, 0.0, none, 1.5f * pi },
        { "pan at minimum", -1.0, 1.0, -1.0, 1.6f * pi, 2.2f * pi },
        { "pan at centre", -1.0, 1.0, 0.0, none, 2.0f * pi },
        { "pan right", -1.0, 1.0, 0.6, 2.2f * pi, 1.8f * pi },
        { "volume at 0 dB grows from the top, not from 0 dB", -30.0, 6.0, 0.0, 2.25f * pi, 1.8f * pi },
        { "volume at -30 dB", -30.0, 6.0, -30.0, 1.6f * pi, 2.2f * pi },
    };

    KnobRig rig;
    for (const auto& c : cases)
    {
        const auto image = rig.draw (c.min, c.max, c.value);

        if (! std::isnan (c.filledAngle))
        {
            EXPECT_EQ (argb (onArc (image, c.filledAngle)), argb (palette::accent)) << c.what;
        }

        EXPECT_EQ (argb (onArc (image, c.trackAngle)), argb (palette::panelOutline)) << c.what;

        // No arc of zero length leaves a dot where the value sits.
        if (std::isnan (c.filledAngle))
        {
            // Just past the value's angle the track colour must show, not the fill.
            EXPECT_EQ (argb (onArc (image, rig.angleOf (c.min, c.max, c.value) + 0.01f)), argb (palette::panelOutline))
                << c.what;
        }
    }
}

TEST (TovLnF, ValueArcTakesTheSlidersOwnFillColour)
{
    KnobRig rig;
    rig.slider.setColour (juce::Slider::rotarySliderFillColourId, palette::steel);
    // At value 1 the arc spans the top, 2 pi, in whatever fill colour the slider holds.
    const auto image = rig.draw (0.0, 1.0, 1.0);

    EXPECT_EQ (argb (onArc (image, 2.0f * pi)), argb (palette::steel));
}

TEST (TovLnF, DisabledKnobOrDisabledParentDrawsTheValueArcDim)
{
    struct Case
    {
        const char* what;
        bool sliderEnabled, parentEnabled;
        juce::Colour arc;
    };

    const Case cases[] {
        { "enabled", true, true, palette::steel },
        { "slider disabled", false, true, palette::dimText },
        { "parent disabled", true, false, palette::dimText },
    };

    for (const auto& c : cases)
    {
        KnobRig rig;
        rig.slider.setColour (juce::Slider::rotarySliderFillColourId, palette::steel);
        rig.slider.setEnabled (c.sliderEnabled);
        rig.parent.setEnabled (c.parentEnabled);
        // Disabling either the slider or its parent must draw the arc in dimText instead of the
        // fill colour.
        const auto image = rig.draw (0.0, 1.0, 1.0);

        EXPECT_EQ (argb (onArc (image, 2.0f * pi)), argb (c.arc)) << c.what;
    }
}

TEST (TovLnF, PointerTurnsWithTheValueOnTheBody)
{
    KnobRig rig;

    for (const auto value : { 0.0, 0.5, 0.8, 1.0 })
    {
        const auto image = rig.draw (0.0, 1.0, value);
        const auto angle = rig.angleOf (0.0, 1.0, value);

        // The pointer runs from 31.7 px to 9.5 px off the centre along the value's angle.
        EXPECT_EQ (argb (onArc (image, angle, 20.0f)), argb (palette::pointer)) << value;
        EXPECT_EQ (argb (onArc (image, angle, 12.0f)), argb (palette::pointer)) << value;
        EXPECT_EQ (argb (onArc (image, angle, 29.0f)), argb (palette::pointer)) << value;
        // A quarter turn and a half turn from the pointer, and 4 px from the centre, inside the
        // pointer's inner end, the body colour shows.
        EXPECT_EQ (argb (onArc (image, angle + 0.5f * pi, 20.0f)), argb (palette::control)) << value;
        EXPECT_EQ (argb (onArc (image, angle + pi, 20.0f)), argb (palette::control)) << value;
        EXPECT_EQ (argb (onArc (image, angle, 4.0f)), argb (palette::control)) << value;
    }
}

TEST (TovLnF, KnobOfTenPixelsLosesItsBodyButKeepsTheArc)
{
    // 10 x 10: size 6, line 2.5, radius 1.75, body diameter 0.
    TovLnF lnf;
    juce::Slider slider { juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::NoTextBox };
    slider.setRange (0.0, 1.0);
    auto image = blankImage (10, 10);
    juce::Graphics g (image);
    lnf.drawRotarySlider (g, 0, 0, 10, 10, 0.5f, 1.25f * pi, 2.75f * pi, slider);

    // No pointer or body pixels may appear; the corner stays transparent while (5, 3), on the arc
    // about 1.75 px above the centre (5, 5), is painted.
    EXPECT_EQ (countPixels (image, image.getBounds(), palette::pointer), 0);
    EXPECT_EQ (countPixels (image, image.getBounds(), palette::control), 0);
    EXPECT_EQ (image.getPixelAt (0, 0).getAlpha(), 0);
    EXPECT_GT (image.getPixelAt (5, 3).getAlpha(), 0);
}

//==============================================================================
struct ButtonCase
{
    const char* what;
    bool toggled;
    juce::Button::ButtonState state;
    juce::Colour fill;
    juce::Colour rim;
};

TEST (TovLnF, TextButtonFillAndRimFollowToggleAndMouse)
{
    // Toggled buttons take the colour set for buttonOnColourId, steel here; the mouse over a
    // button brightens it by 0.06 and pressing by 0.15.
    const auto onColour = palette::steel;
    const auto onPressed = onColour.brighter (0.15f);
    const auto offColour = palette::control;

    // Off, the rim is controlOutline, or accent at alpha 0x99 under the mouse; toggled, the rim
    // follows the fill.
    const ButtonCase cases[] {
        { "resting", false, juce::Button::buttonNormal, offColour, palette::controlOutline },
        { "under the mouse", false, juce::Button::buttonOver, offColour.brighter (0.06f), palette::accent.withAlpha ((juce::uint8) 0x99) },
        { "pressed", false, juce::Button::buttonDown, offColour.brighter (0.15f), palette::controlOutline },
        { "toggled", true, juce::Button::buttonNormal, onColour, onColour },
        { "toggled under the mouse", true, juce::Button::buttonOver, onColour.brighter (0.06f), onColour.brighter (0.06f) },
        { "toggled and pressed", true, juce::Button::buttonDown, onPressed, onPressed },
    };

    for (const auto& c : cases)
    {
        TovLnF lnf;
        juce::TextButton button;
        button.setLookAndFeel (&lnf);
        button.setClickingTogglesState (false);
        button.setColour (juce::TextButton::buttonOnColourId, onColour);
        button.setToggleState (c.toggled, juce::dontSendNotification);
        button.setSize (100, 30);
        button.setState (c.state);

        auto image = blankImage (100, 30);
        juce::Graphics g (image);
        // drawButtonBackground is called directly, with its highlight and down flags taken from
        // the case's state.
        lnf.drawButtonBackground (g, button, button.findColour (juce::TextButton::buttonColourId),
                                  c.state == juce::Button::buttonOver, c.state == juce::Button::buttonDown);

        EXPECT_EQ (argb (image.getPixelAt (50, 15)), argb (c.fill)) << c.what;

        // Row 0 is half fill, wholly rim; a translucent rim shows the fill through it.
        const auto halfFill = c.fill.withMultipliedAlpha (0.5f);
        const auto expectedRim = halfFill.overlaidWith (c.rim);
        // Tolerance 3 per channel allows for rounding where the half fill and the rim are blended.
        EXPECT_TRUE (closeTo (image.getPixelAt (50, 0), expectedRim, 3))
            << c.what << ": " << argb (image.getPixelAt (50, 0)) << " vs " << argb (expectedRim);

        button.setLookAndFeel (nullptr);
    }
}

//==============================================================================
struct ComboRig
{
    TovLnF lnf;
    juce::ComboBox box;

    ComboRig()
    {
        box.setLookAndFeel (&lnf);
        box.setSize (120, 24);
    }

    ~ComboRig() { box.setLookAndFeel (nullptr); }
};

TEST (TovLnF, ComboArrowTakesTheBoxsOwnArrowColour)
{
    ComboRig plain;
    ComboRig coloured;
    coloured.box.setColour (juce::ComboBox::arrowColourId, palette::steel);

    // The arrow is the triangle (102, 10), (110, 10), (106, 15).
    EXPECT_EQ (argb (renderComponent (plain.box).getPixelAt (105, 11)), argb (palette::accent));
    EXPECT_EQ (argb (renderComponent (coloured.box).getPixelAt (105, 11)), argb (palette::steel));
    // (105, 17) lies below the triangle, so it shows the body colour.
    EXPECT_EQ (argb (renderComponent (coloured.box).getPixelAt (105, 17)), argb (palette::control));
}

TEST (TovLnF, ComboBodyAndRimIgnoreTheBoxsOwnBackgroundAndOutline)
{
    ComboRig rig;
    rig.box.setColour (juce::ComboBox::backgroundColourId, juce::Colours::blue);
    rig.box.setColour (juce::ComboBox::outlineColourId, juce::Colours::green);
    const auto image = renderComponent (rig.box);

    // Blue and green set on the box itself must not show: the inside stays control and the left,
    // top and bottom edges stay controlOutline.
    EXPECT_EQ (argb (image.getPixelAt (3, 12)), argb (palette::control));
    EXPECT_EQ (argb (image.getPixelAt (60, 0)), argb (palette::controlOutline));
    EXPECT_EQ (argb (image.getPixelAt (0, 12)), argb (palette::controlOutline));
    EXPECT_EQ (argb (image.getPixelAt (60, 23)), argb (palette::controlOutline));
}
} // namespace
