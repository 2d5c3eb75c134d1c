/*
 * Checks how the Knob control binds to a BraxelProcessor's parameter tree, then its layout and
 * painting. The fixture owns one processor and one unbound knob. Tests change parameters through
 * the host-notifying path and read raw values back from the tree, so the attachment is exercised
 * in both directions. attach may be called again on the same knob. The rebinding tests check that
 * each call lets go of the previous parameter and takes the new range and default. An id the tree
 * doesn't know leaves the knob unbound, with only its caption set.
 */
#include "support/PixelProbe.h"
#include "editor/controls/Knob.h"
#include "editor/look/Palette.h"
#include "editor/look/TovLnF.h"
#include "engine/BraxelProcessor.h"

#include <gtest/gtest.h>

namespace
{
class KnobBinding : public ::testing::Test
{
protected:
    BraxelProcessor processor;
    Knob knob;

    // The id must name an existing parameter, since the returned pointer is dereferenced without a
    // check.
    juce::RangedAudioParameter& parameter (const juce::String& id) { return *processor.parameters.getParameter (id); }

    void setRaw (const juce::String& id, float raw)
    {
        auto& p = parameter (id);
        // setValueNotifyingHost takes a normalised value, so the raw value is converted to the
        // parameter's 0 to 1 form first; this call is the path that reaches parameter listeners
        // such as the attachment.
        p.setValueNotifyingHost (p.convertTo0to1 (raw));
    }

    // Reads the unnormalised value straight from the tree's atomic, without going through any
    // slider.
    float raw (const juce::String& id) { return processor.parameters.getRawParameterValue (id)->load(); }
};

TEST_F (KnobBinding, StartsUnboundWithDoubleClickOff)
{
    EXPECT_EQ (knob.attachment, nullptr);
    EXPECT_TRUE (knob.label.isEmpty());
    EXPECT_FALSE (knob.slider.isDoubleClickReturnEnabled());
    EXPECT_EQ (knob.slider.getSliderStyle(), juce::Slider::RotaryHorizontalVerticalDrag);
    EXPECT_EQ (knob.slider.getTextBoxPosition(), juce::Slider::NoTextBox);

    // The rotary arc and stop-at-end are already set on an unbound knob, before any attach.
    const auto rotary = knob.slider.getRotaryParameters();
    EXPECT_FLOAT_EQ (rotary.startAngleRadians, 3.926991f);
    EXPECT_FLOAT_EQ (rotary.endAngleRadians, 8.63938f);
    EXPECT_TRUE (rotary.stopAtEnd);
}

TEST_F (KnobBinding, ValueFollowsTheParameterBothWays)
{
    knob.attach (processor.parameters, "r1_niva", "NIVA");
    EXPECT_EQ (knob.label, juce::String ("NIVA"));

    setRaw ("r1_niva", 0.2f);
    EXPECT_NEAR (knob.slider.getValue(), 0.2, 1e-6);

    // A synchronous notification makes the slider's change reach the parameter before the next
    // line reads it.
    knob.slider.setValue (0.65, juce::sendNotificationSync);
    EXPECT_NEAR (raw ("r1_niva"), 0.65f, 1e-6f);

    // The read-out is the parameter's own value text.
    EXPECT_EQ (knob.slider.getTextFromValue (knob.slider.getValue()), parameter ("r1_niva").getCurrentValueAsText());

    for (const auto preset : { 5, 17, 30 })
    {
        // A preset changes parameters without touching the slider, which must still track each
        // result.
        processor.applyPreset (preset);
        EXPECT_NEAR (knob.slider.getValue(), (double) raw ("r1_niva"), 1e-6) << "preset " << preset;
    }
}

struct DefaultCase
{
    const char* id;
    double expected;
};

TEST_F (KnobBinding, DoubleClickRestoresTheParametersDefault)
{
    // The defaults include negative values, a large value and whole numbers, so the double-click
    // value must be the raw default, not the normalised one.
    const DefaultCase cases[] {
        { "r1_niva", 0.75 }, { "r2_pan", -0.3 }, { "volym", -3.0 }, { "seed", 2026.0 },
        { "r2_steg", 7.0 },  { "r4_okt", 1.0 },  { "ettan", 3.0 },  { "hammare", 0.5 },
    };

    for (const auto& c : cases)
    {
        knob.attach (processor.parameters, c.id, "X");
        EXPECT_TRUE (knob.slider.isDoubleClickReturnEnabled()) << c.id;
        EXPECT_NEAR (knob.slider.getDoubleClickReturnValue(), c.expected, 1e-5) << c.id;
    }
}

TEST_F (KnobBinding, RebindingMovesToTheNewParameterAndLetsGoOfTheOld)
{
    // Set before attaching, so binding must pick up a value that already exists rather than react
    // to a change.
    setRaw ("r1_klang", 0.1f);
    setRaw ("r2_klang", 0.9f);

    knob.attach (processor.parameters, "r1_klang", "KLANG");
    EXPECT_NEAR (knob.slider.getValue(), 0.1, 1e-6);
    // The double-click value follows whichever parameter is bound: 0.35 here, 0.55 after the
    // rebinding below.
    EXPECT_NEAR (knob.slider.getDoubleClickReturnValue(), 0.35, 1e-6);

    knob.attach (processor.parameters, "r2_klang", "KLANG");
    EXPECT_NEAR (knob.slider.getValue(), 0.9, 1e-6);
    EXPECT_NEAR (knob.slider.getDoubleClickReturnValue(), 0.55, 1e-6);

    // Neither the move to the new value nor later changes reach the old parameter.
    EXPECT_NEAR (raw ("r1_klang"), 0.1f, 1e-6f);
    // A later change to the old parameter must not pull the slider back.
    setRaw ("r1_klang", 0.4f);
    EXPECT_NEAR (knob.slider.getValue(), 0.9, 1e-6);

    knob.slider.setValue (0.3, juce::sendNotificationSync);
    EXPECT_NEAR (raw ("r2_klang"), 0.3f, 1e-6f);
    // Only the newly bound parameter receives the slider's change.
    EXPECT_NEAR (raw ("r1_klang"), 0.4f, 1e-6f);
}

TEST_F (KnobBinding, RebindingAcrossRangesTakesTheNewRange)
{
    knob.attach (processor.parameters, "r1_pan", "PAN");
    // The two ranges don't overlap at the bottom (-1 versus 1 to 16), so a knob that kept the old
    // range would show here.
    EXPECT_DOUBLE_EQ (knob.slider.getMinimum(), -1.0);

    knob.attach (processor.parameters, "r1_steg", "STEG");
    EXPECT_DOUBLE_EQ (knob.slider.getMinimum(), 1.0);
    EXPECT_DOUBLE_EQ (knob.slider.getMaximum(), 16.0);
    EXPECT_DOUBLE_EQ (knob.slider.getValue(), (double) raw ("r1_steg"));
}

TEST_F (KnobBinding, UnknownIdSetsTheCaptionButBindsNothing)
{
    // Setting 3.0 first shows that an unknown id leaves the slider's value and double-click state
    // as they were.
    knob.slider.setValue (3.0);
    knob.attach (processor.parameters, "r9_niva", "OKAND");

    EXPECT_EQ (knob.label, juce::String ("OKAND"));
    EXPECT_EQ (knob.attachment, nullptr);
    EXPECT_FALSE (knob.slider.isDoubleClickReturnEnabled());
    EXPECT_DOUBLE_EQ (knob.slider.getValue(), 3.0);
}

TEST_F (KnobBinding, UnknownIdAfterABindingLetsGoOfTheOldParameter)
{
    knob.attach (processor.parameters, "r1_niva", "NIVA");
    setRaw ("r1_niva", 0.5f);
    // An empty id counts as unknown, just like r9_niva above.
    knob.attach (processor.parameters, "", "TOM");

    setRaw ("r1_niva", 0.25f);
    // The slider stays at 0.5 and no longer follows r1_niva.
    EXPECT_NEAR (knob.slider.getValue(), 0.5, 1e-6);

    knob.slider.setValue (0.9, juce::sendNotificationSync);
    // The old parameter keeps 0.25, so the slider no longer writes to it either.
    EXPECT_NEAR (raw ("r1_niva"), 0.25f, 1e-6f);
}

//==============================================================================
struct LayoutCase
{
    int width, height;
    juce::Rectangle<int> slider;
};

TEST (KnobLayout, SliderTakesAllButTheBottomStrip)
{
    // The slider gets the height less a 26-pixel bottom strip: 90 - 26 = 64, while heights of 26
    // and 20 both leave it at 0 rather than going negative.
    const LayoutCase cases[] {
        { 60, 90, { 0, 0, 60, 64 } },
        { 60, 26, { 0, 0, 60, 0 } },
        { 60, 20, { 0, 0, 60, 0 } },
    };

    for (const auto& c : cases)
    {
        Knob knob;
        knob.setSize (c.width, c.height);
        EXPECT_EQ (knob.slider.getBounds(), c.slider) << c.width << " x " << c.height;
    }
}

TEST (KnobPaint, CaptionAboveValueInTheirOwnColours)
{
    BraxelProcessor processor;
    TovLnF lnf;
    Knob knob;
    knob.setLookAndFeel (&lnf);
    knob.attach (processor.parameters, "r1_steg", "LLLLLL");
    knob.setSize (60, 90);

    const auto image = renderComponent (knob, palette::background);
    // The strip below y 64 splits into a 12-pixel caption line and a 14-pixel value line.
    const juce::Rectangle<int> captionLine { 0, 64, 60, 12 };
    const juce::Rectangle<int> valueLine { 0, 76, 60, 14 };

    // Only the red channel is compared: the caption must stay at or below dimText's red, and the
    // value must clearly exceed it, so swapping the two colours fails.
    const auto captionRed = brightestRed (image, captionLine);
    const auto valueRed = brightestRed (image, valueLine);

    EXPECT_GT (captionRed, 0x40);
    EXPECT_LE (captionRed, palette::dimText.getRed());
    EXPECT_GT (valueRed, palette::dimText.getRed() + 0x20);
    EXPECT_LE (valueRed, palette::text.getRed());

    // The knob face above the strip is the slider's, drawn by the look-and-feel.
    EXPECT_GT (countPixels (image, { 0, 0, 60, 64 }, palette::pointer), 0);

    // Clears the knob's pointer to lnf while both still exist.
    knob.setLookAndFeel (nullptr);
}
} // namespace
