/*
 * Tests the smith panel editor against a real processor, across every smith through a
 * parameterised fixture and with plain tests for the starting state. The tests check translated
 * texts, two-way binding between controls and the current smith's parameters, the die, the
 * subtitle text, the layout at full and shrunken sizes, and what reaches the screen. Shared
 * helpers from the support headers read, set and snapshot raw parameter values. Many tests first
 * call spreadValues so that each smith holds distinct values, which makes a control bound to the
 * wrong smith visible.
 */
#include "support/EditorTestSupport.h"
#include "support/HeadlessScreen.h"
#include "support/PixelProbe.h"
#include "support/SmithPanelTestSupport.h"

#include "editor/look/Palette.h"
#include "editor/panels/SmedEditor.h"
#include "engine/params/ChoiceLists.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <thread>

using namespace smithpanel;

namespace
{
// One expected knob, in the panel's knob order: its parameter suffix, its untranslated label and
// its untranslated tooltip.
struct KnobCase
{
    // Suffix that smithParamId joins with a smith index to form the parameter id.
    const char* suffix;
    const wchar_t* label;
    const wchar_t* tooltip;
};

// Written independently of the editor's own table (wide literals, no UTF-8 escapes).
const KnobCase knobCases[SmedEditor::numKnobs] {
    { "steg", L"STEG", L"Hur m\u00e5nga steg ringen har (1-16)" },
    { "slag", L"SLAG", L"Hur m\u00e5nga av stegen som sl\u00e5s. Sprids j\u00e4mnt: euklidiskt" },
    { "vrid", L"VRID", L"Vrider m\u00f6nstret ett steg i taget" },
    { "toner", L"TONER",
      L"Hur l\u00e5ng tonslingan \u00e4r. Annan l\u00e4ngd \u00e4n slagen: tonerna glider is\u00e4r och m\u00f6ts p\u00e5 ettan" },
    { "omf", L"OMF\u00c5NG", L"Hur m\u00e5nga skalsteg slingan f\u00e5r anv\u00e4nda" },
    { "okt", L"OKTAV", L"Oktav upp eller ner" },
    { "klang", L"KLANG", L"Hur l\u00e4nge metallen ringer" },
    { "ljus", L"LJUS", L"M\u00f6rk eller ljus klang" },
    { "studs", L"STUDS", L"Hammaren studsar p\u00e5 st\u00e4det: allt t\u00e4tare, allt svagare" },
    { "kedja", L"KEDJA", L"Slaget studsar vidare till n\u00e4sta smed" },
    { "glid", L"GLID", L"Tonerna glider in i varandra" },
    { "pan", L"PAN", L"V\u00e4nster eller h\u00f6ger" },
    { "niva", L"NIV\u00c5", L"Smedens volym" },
};

// A raw value of the parameter at the other end of its range from where it stands now.
float otherValue (BraxelProcessor& p, const juce::String& id, float normalised)
{
    // getValue gives the normalised value, so the comparison below is in the range 0 to 1.
    auto* parameter = p.parameters.getParameter (id);
    const auto now = parameter->getValue();
    // If the parameter is already within 0.2 of the wanted position, it mirrors it instead. For
    // example, with normalised 0.9 and the parameter at 0.85, the target becomes 0.1; at 0.5 it
    // stays 0.9. This way the returned value always differs from the current one by at least 0.2
    // in normalised terms.
    const auto target = std::abs (now - normalised) < 0.2f ? 1.0f - normalised : normalised;
    return parameter->convertFrom0to1 (target);
}

// Gives every smith-panel parameter of every smith a value of its own, so a
// control bound to the wrong smith shows the wrong value.
void spreadValues (BraxelProcessor& p)
{
    // Smith s gets normalised 0.1 + 0.2·s on every knob parameter. For example, smith 2 gets 0.5,
    // converted into each parameter's own raw range.
    for (int smith = 0; smith < numSmiths; ++smith)
    {
        for (const auto& k : knobCases)
            setRaw (p, smithParamId (smith, k.suffix),
                    p.parameters.getParameter (smithParamId (smith, k.suffix))
                        ->convertFrom0to1 (0.1f + 0.2f * static_cast<float> (smith)));
        // The rate choice is set to the smith's index, and the team choice to the index modulo 3;
        // the binding test reads these back as combo box item indices.
        setRaw (p, smithParamId (smith, "takt"), static_cast<float> (smith));
        setRaw (p, smithParamId (smith, "lag"), static_cast<float> (smith % 3));
    }
}

// Fixture run once per smith index, each run with its own processor.
struct SmedEditorSmith : ::testing::TestWithParam<int>
{
    int smith() const { return GetParam(); }
    juce::String id (const char* suffix) const { return smithParamId (smith(), suffix); }

    BraxelProcessor processor;
};
} // namespace

TEST (SmedEditor, StartsOnSmithOneWithItsTextsAndItems)
{
    BraxelProcessor processor;
    SmedEditor panel (processor);
    EXPECT_EQ (panel.smithIndex, 0);
    // The combo boxes must hold exactly as many items as the shared choice lists.
    EXPECT_EQ (panel.rateBox.getNumItems(), rateNames().size());
    EXPECT_EQ (panel.teamBox.getNumItems(), teamNames().size());
    // Expected texts go through tr, so the comparison holds in whichever language is active.
    EXPECT_EQ (panel.rateBox.getTooltip(), tr (juce::String (L"Hur fort smeden sl\u00e5r")));
    EXPECT_EQ (panel.teamBox.getTooltip(),
               tr (juce::String (L"Smeder i samma lag turas om att sl\u00e5, som tv\u00e5 smeder vid samma st\u00e4d")));
    EXPECT_EQ (panel.dice.getTooltip(), tr (juce::String (L"Slumpa den h\u00e4r smeden")));
    // The die shows only its face and no text label.
    EXPECT_TRUE (panel.dice.label.isEmpty());
    for (size_t k = 0; k < panel.knobs.size(); ++k)
    {
        EXPECT_EQ (panel.knobs[k].label, tr (juce::String (knobCases[k].label))) << k;
        EXPECT_EQ (panel.knobs[k].slider.getTooltip(), tr (juce::String (knobCases[k].tooltip))) << k;
    }
}

TEST_P (SmedEditorSmith, SetSmithBindsEveryControlToThatSmith)
{
    // Values are spread before the panel is built, so the first binding already sees distinct
    // values.
    spreadValues (processor);
    SmedEditor panel (processor);
    panel.setSmith (smith());
    EXPECT_EQ (panel.smithIndex, smith());

    // Parameter to control: the controls show this smith's values.
    for (size_t k = 0; k < panel.knobs.size(); ++k)
        EXPECT_FLOAT_EQ (static_cast<float> (panel.knobs[k].slider.getValue()), raw (processor, id (knobCases[k].suffix)))
            << knobCases[k].suffix;
    // With spreadValues, smith s has rate choice s and team choice s % 3.
    EXPECT_EQ (panel.rateBox.getSelectedItemIndex(), smith());
    EXPECT_EQ (panel.teamBox.getSelectedItemIndex(), smith() % 3);

    // Control to parameter: exactly the right parameter moves.
    for (size_t k = 0; k < panel.knobs.size(); ++k)
    {
        const auto paramId = id (knobCases[k].suffix);
        // Aims at normalised 0.9, or 0.1 if the parameter already sits near 0.9, so the move is
        // never a no-op.
        const auto value = otherValue (processor, paramId, 0.9f);
        const auto before = allValues (processor);
        panel.knobs[k].slider.setValue (value, juce::sendNotificationSync);
        // Only this smith's one parameter may change; a write that also reached another smith
        // would add ids here.
        EXPECT_EQ (changedIds (before, allValues (processor)), juce::StringArray (paramId)) << knobCases[k].suffix;
        EXPECT_NEAR (raw (processor, paramId), value, 1.0e-4f) << knobCases[k].suffix;
    }
    for (auto [box, suffix] : { std::pair<juce::ComboBox*, const char*> { &panel.rateBox, "takt" },
                                { &panel.teamBox, "lag" } })
    {
        // Steps to the next item and wraps at the end. For example, item 2 of 3 becomes item 0, so
        // the selection always changes.
        const auto newIndex = (box->getSelectedItemIndex() + 1) % box->getNumItems();
        const auto before = allValues (processor);
        box->setSelectedItemIndex (newIndex, juce::sendNotificationSync);
        EXPECT_EQ (changedIds (before, allValues (processor)), juce::StringArray (id (suffix))) << suffix;
        EXPECT_FLOAT_EQ (raw (processor, id (suffix)), static_cast<float> (newIndex)) << suffix;
    }

    // Parameter to control again, now as a host or a preset would change it.
    for (size_t k = 0; k < panel.knobs.size(); ++k)
    {
        const auto paramId = id (knobCases[k].suffix);
        // Written straight to the parameter, bypassing the slider, to check that the control
        // follows.
        setRaw (processor, paramId, otherValue (processor, paramId, 0.3f));
        EXPECT_FLOAT_EQ (static_cast<float> (panel.knobs[k].slider.getValue()), raw (processor, paramId))
            << knobCases[k].suffix;
    }
    // Raw choice values 3 and 2 must show as item indices 3 and 2.
    setRaw (processor, id ("takt"), 3.0f);
    setRaw (processor, id ("lag"), 2.0f);
    EXPECT_EQ (panel.rateBox.getSelectedItemIndex(), 3);
    EXPECT_EQ (panel.teamBox.getSelectedItemIndex(), 2);

    // The other smiths' parameters no longer reach the controls.
    const auto other = (smith() + 1) % numSmiths;
    // Knob 6 is bound to the "klang" suffix in knobCases.
    const auto shown = panel.knobs[6].slider.getValue();
    setRaw (processor, smithParamId (other, "klang"), otherValue (processor, smithParamId (other, "klang"), 0.95f));
    // The other smith's klang moved by at least 0.2 normalised, so any leftover binding would
    // change the shown value.
    EXPECT_DOUBLE_EQ (panel.knobs[6].slider.getValue(), shown);
}

TEST_P (SmedEditorSmith, SetSmithColoursCaptionsAndRebindsWithoutChangingParameters)
{
    spreadValues (processor);
    SmedEditor panel (processor);
    const auto before = allValues (processor);

    // Visit every smith from every other, ending on this one.
    for (int from = 0; from < numSmiths; ++from)
    {
        panel.setSmith (from);
        panel.setSmith (smith());
    }
    // Switching smiths back and forth must only rebind; no parameter value may be written along
    // the way.
    EXPECT_TRUE (changedIds (before, allValues (processor)).isEmpty());

    // After all the switching, every control must carry this smith's colour, captions and current
    // values.
    const auto colour = smithColour (smith());
    for (size_t k = 0; k < panel.knobs.size(); ++k)
    {
        EXPECT_EQ (panel.knobs[k].slider.findColour (juce::Slider::rotarySliderFillColourId), colour) << k;
        EXPECT_EQ (panel.knobs[k].label, tr (juce::String (knobCases[k].label))) << k;
        EXPECT_FLOAT_EQ (static_cast<float> (panel.knobs[k].slider.getValue()), raw (processor, id (knobCases[k].suffix)))
            << k;
    }
    EXPECT_EQ (panel.rateBox.findColour (juce::ComboBox::arrowColourId), colour);
    EXPECT_EQ (panel.teamBox.findColour (juce::ComboBox::arrowColourId), colour);
}

TEST (SmedEditor, DieRollsItsFaceAndOnlyItsSmithsPatternAndSound)
{
    BraxelProcessor processor;
    SmedEditor panel (processor);
    // The size matches the main panel, so the die has real bounds for the click.
    panel.setBounds (0, 0, 574, 262);
    // The die starts on face 5 before any roll.
    EXPECT_EQ (panel.dice.face, 5);

    for (int smith = 0; smith < numSmiths; ++smith)
    {
        panel.setSmith (smith);
        std::set<int> faces;
        std::set<juce::String> changed;
        for (int i = 0; i < 40; ++i)
        {
            const auto before = allValues (processor);
            click (panel.dice);
            EXPECT_GE (panel.dice.face, 1);
            EXPECT_LE (panel.dice.face, 6);
            faces.insert (panel.dice.face);
            for (const auto& changedId : changedIds (before, allValues (processor)))
                changed.insert (changedId);
        }
        // Forty rolls that all land on the same face would mean the face is not being drawn.
        EXPECT_GT (faces.size(), 1u);
        // Every parameter of the smith is drawn anew, but its "on" and "lag".
        EXPECT_EQ (changed.size(), (size_t) numSmithParams - 2) << smith;
        for (const auto& changedId : changed)
        {
            // Ids of smith s start with "r" and the one-based number. For example, smith 0 owns
            // "r1_" ids, so a roll that touches another smith fails here.
            EXPECT_TRUE (changedId.startsWith ("r" + juce::String (smith + 1) + "_")) << changedId;
            EXPECT_FALSE (changedId.endsWith ("_on") || changedId.endsWith ("_lag")) << changedId;
        }
    }
}

TEST (SmedEditor, SubtitleNamesMaterialHammerAndAnvil)
{
    // Pairs each material with a hammer, wrapping the hammer index when there are fewer hammers
    // than materials.
    for (int mat = 0; mat < materialNames().size(); ++mat)
    {
        SmithSettings s;
        s.mat = mat;
        s.ham = mat % hammerNames().size();
        // The subtitle is material, a dot separator, hammer, a dash separator and the material's
        // anvil description, each passed through tr on its own.
        const auto expected = tr (materialNames()[mat]) + tr (juce::String (L" \u00b7 ")) + tr (hammerNames()[s.ham])
                              + tr (juce::String (L"  \u2014  ")) + tr (anvilDescriptions()[mat]);
        EXPECT_EQ (SmedEditor::subtitleText (s), expected) << mat;
    }
}

TEST (SmedEditor, EnglishSubtitleAndTooltips)
{
    // ScopedEnglish switches tr to English for this test only.
    ScopedEnglish english;
    BraxelProcessor processor;
    SmedEditor panel (processor);
    SmithSettings s;
    s.mat = 1;
    s.ham = 1;
    // With material 1, the English subtitle must begin with the material name and end with its
    // anvil description.
    EXPECT_TRUE (SmedEditor::subtitleText (s).startsWith ("CAST IRON"));
    EXPECT_TRUE (SmedEditor::subtitleText (s).endsWith ("Dark and heavy. An anvil that clonks"));
    EXPECT_EQ (panel.rateBox.getTooltip(), "How fast the smith hits");
}

TEST (SmedEditor, LayoutForTheMainPanelSize)
{
    BraxelProcessor processor;
    SmedEditor panel (processor);
    // The position does not matter; child bounds are relative to the panel, so only the 574 by 262
    // size sets them.
    panel.setBounds (590, 60, 574, 262);

    // The header row is laid out from the right, 12 in from the edge: die, then team box, then
    // rate box, with gaps of 8 and 6.
    EXPECT_EQ (panel.dice.getBounds(), juce::Rectangle<int> (538, 10, 24, 24));
    EXPECT_EQ (panel.teamBox.getBounds(), juce::Rectangle<int> (434, 10, 96, 24));
    EXPECT_EQ (panel.rateBox.getBounds(), juce::Rectangle<int> (346, 10, 82, 24));
    // 550 inner width split six ways floors to 91 per top-row knob, starting at x 12.
    for (int k = 0; k < 6; ++k)
        EXPECT_EQ (panel.knobs[static_cast<size_t> (k)].getBounds(), juce::Rectangle<int> (12 + 91 * k, 42, 91, 105)) << k;
    // The bottom row splits the same width seven ways, giving 78 per knob; the two rows are 105
    // high each, starting at y 42 and y 147.
    for (int k = 6; k < 13; ++k)
        EXPECT_EQ (panel.knobs[static_cast<size_t> (k)].getBounds(), juce::Rectangle<int> (12 + 78 * (k - 6), 147, 78, 105))
            << k;
}

TEST (SmedEditor, LayoutShrinksWithoutNegativeSizes)
{
    BraxelProcessor processor;
    SmedEditor panel (processor);

    // 221 high leaves 169 for the knobs, split 84 / 85; 126 inner width.
    panel.setSize (150, 221);
    EXPECT_EQ (panel.dice.getBounds(), juce::Rectangle<int> (114, 10, 24, 24));
    EXPECT_EQ (panel.teamBox.getBounds(), juce::Rectangle<int> (12, 10, 94, 24));
    // With 150 wide, the rate box gives way first and shrinks to zero width, while the team box
    // keeps 94.
    EXPECT_EQ (panel.rateBox.getBounds(), juce::Rectangle<int> (12, 10, 0, 24));
    EXPECT_EQ (panel.knobs[0].getBounds(), juce::Rectangle<int> (12, 42, 21, 84));
    EXPECT_EQ (panel.knobs[5].getBounds(), juce::Rectangle<int> (117, 42, 21, 84));
    EXPECT_EQ (panel.knobs[6].getBounds(), juce::Rectangle<int> (12, 126, 18, 85));
    EXPECT_EQ (panel.knobs[12].getBounds(), juce::Rectangle<int> (120, 126, 18, 85));

    // A size smaller than the margins must clamp every child at zero rather than go negative.
    panel.setSize (20, 25);
    for (auto* c : panel.getChildren())
    {
        EXPECT_GE (c->getWidth(), 0);
        EXPECT_GE (c->getHeight(), 0);
    }
    // The die keeps its x at 12 but gets no width, and only the 5 rows left above the bottom
    // margin.
    EXPECT_EQ (panel.dice.getBounds(), juce::Rectangle<int> (12, 10, 0, 5));
    EXPECT_EQ (panel.knobs[0].getBounds(), juce::Rectangle<int> (12, 15, 0, 0));
}

TEST_P (SmedEditorSmith, PaintsTheTitleInTheSmithsColour)
{
    SmedEditor panel (processor);
    panel.setSmith (smith());
    panel.setSize (574, 262);
    // Probes two header regions: the title in the smith's colour and the subtitle in dim text.
    const auto own = render (panel, false);
    EXPECT_TRUE (anyPixel (own, { 14, 10, 78, 24 }, smithColour (smith())));
    EXPECT_TRUE (anyPixel (own, { 92, 10, 218, 24 }, palette::dimText));

    // Painting must still produce a valid image at small and zero sizes.
    for (const auto size : { juce::Point<int> (574, 262), juce::Point<int> (200, 40), juce::Point<int> (0, 0) })
    {
        panel.setSize (size.x, size.y);
        EXPECT_TRUE (render (panel, true).isValid());
    }
}

// A change of the smith's material or hammer must reach the subtitle on screen, whatever part of the
// panel JUCE painted before the refresh looked (as filed, in English).
TEST_P (SmedEditorSmith, TheScreenShowsTheSubtitleAfterAChangeThatRepaintedOnlyPartOfThePanel)
{
    // One way of changing material or hammer, named for the failure message.
    struct Case
    {
        const char* name;
        std::function<void (BraxelProcessor&, SmedEditor&, HeadlessScreen&)> change;
    };
    const Case cases[] {
        { "the die: the knobs repaint",
          [] (BraxelProcessor& p, SmedEditor& panel, HeadlessScreen&) {
              const auto mat = smithParamId (panel.smithIndex, "mat"), ham = smithParamId (panel.smithIndex, "ham");
              const auto wasMat = raw (p, mat), wasHam = raw (p, ham);
              const auto unchanged = [&] {
                  return juce::exactlyEqual (raw (p, mat), wasMat) && juce::exactlyEqual (raw (p, ham), wasHam);
              };
              // Rolls until material or hammer actually changes, up to 50 times, because a roll
              // may redraw both to their old values.
              for (int i = 0; i < 50 && unchanged(); ++i)
                  click (panel.dice);
          } },
        { "a host's automation of material, hammer and steps, on the audio thread: the steps knob repaints",
          [] (BraxelProcessor& p, SmedEditor& panel, HeadlessScreen&) {
              // Writes from a separate thread that is joined before the test goes on, so any
              // update the panel posts for the message thread is still pending until
              // runPendingMessages.
              std::thread audio ([&] {
                  setRaw (p, smithParamId (panel.smithIndex, "mat"), 4.0f);
                  setRaw (p, smithParamId (panel.smithIndex, "ham"), 2.0f);
                  setRaw (p, smithParamId (panel.smithIndex, "steg"), 11.0f);
              });
              audio.join();
          } },
        { "the material alone, then a tooltip lifts off the rate box",
          [] (BraxelProcessor& p, SmedEditor& panel, HeadlessScreen& screen) {
              setRaw (p, smithParamId (panel.smithIndex, "mat"), 5.0f);
              // Exposes only a 6-pixel strip along the bottom of the rate box, as a lifting
              // tooltip would, so just that strip is repainted.
              screen.expose (panel.rateBox.getBounds().removeFromBottom (6));
          } },
    };

    ScopedEnglish english;
    for (const auto& c : cases)
    {
        // Each case gets a fresh processor and panel with material 1, hammer 3 and 7 steps, so
        // every change below is a real change.
        BraxelProcessor p;
        setRaw (p, smithParamId (smith(), "mat"), 1.0f);
        setRaw (p, smithParamId (smith(), "ham"), 3.0f);
        setRaw (p, smithParamId (smith(), "steg"), 7.0f);
        SmedEditor panel (p);
        panel.setSmith (smith());
        panel.setSize (574, 262);
        HeadlessScreen screen (panel);
        const auto refresh = [&panel] { panel.refresh(); };
        screen.paintAround (refresh);
        // Keeps the picture from before the change to compare the subtitle region against.
        const auto before = screen.image().createCopy();

        c.change (p, panel, screen);
        // Delivers updates posted during the change, including those from the audio thread, before
        // the next paint.
        editortest::runPendingMessages();
        screen.paintAround (refresh);

        const juce::Rectangle<int> subtitle (92, 10, 218, 24);
        ASSERT_GT (differingPixels (before, screen.freshImage(), subtitle), 0)
            << c.name << ": the subtitle must change";
        // Whatever was repainted piecemeal must add up to the same picture as a full fresh paint.
        EXPECT_EQ (screen.pixelsOffTheFreshPicture(), 0) << c.name;

        panel.refresh();
        // With nothing changed since the last refresh, refreshing again must mark no area for
        // repainting.
        EXPECT_TRUE (screen.dirtyAreas().isEmpty()) << c.name << ": standing still again";
    }
}

// Runs each fixture test once for every smith index, from 0 up to numSmiths - 1.
INSTANTIATE_TEST_SUITE_P (SmedEditor, SmedEditorSmith, ::testing::Range (0, numSmiths));
