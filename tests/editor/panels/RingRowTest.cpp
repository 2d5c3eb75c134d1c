/*
 * Tests RingRow, one smith's row in the main panel: a toggle and two choice boxes bound to that
 * smith's parameters, a read-out and note name, selection through onSelect, its layout and
 * painting, and whether refresh() gets changed read-outs onto the screen. Text helpers are tested
 * on snapshots or raw values, with no row at all. The parameterised tests run once for each smith
 * through RingRowSmith. Parameters are driven with setRaw and inspected with raw, allValues and
 * changedIds from the support headers, so a test can prove that exactly one parameter moved.
 */
#include "support/EditorTestSupport.h"
#include "support/HeadlessScreen.h"
#include "support/PixelProbe.h"
#include "support/SmithPanelTestSupport.h"

#include "editor/look/Palette.h"
#include "editor/panels/RingRow.h"
#include "engine/params/ChoiceLists.h"

#include <gtest/gtest.h>

#include <thread>

using namespace smithpanel;

namespace
{
// gtest builds a new fixture for each test, so each test run gets its own BraxelProcessor with
// default parameter values; id() turns a suffix into this smith's parameter id.
struct RingRowSmith : ::testing::TestWithParam<int>
{
    int smith() const { return GetParam(); }
    juce::String id (const char* suffix) const { return smithParamId (smith(), suffix); }

    BraxelProcessor processor;
};

// Keeps every index passed to onSelect in order, so tests check both how often and for which smith
// a selection happened; the callback captures this, so the log must outlive the row's use of it.
struct SelectLog
{
    std::vector<int> calls;
    std::function<void (int)> callback()
    {
        return [this] (int i) { calls.push_back (i); };
    }
};
} // namespace

// --- the read-out and the note name ---------------------------------------------------------------

TEST (RingRowText, ReadoutShowsTheHitsTheRingReallyPlays)
{
    struct Case
    {
        int steg, slag, takt;
        float hammare;
        const char* expected;
    };
    // The read-out is "hits/steps  rate". At hammare 0.5 the hits stay as set; at 1.0, 16 steps
    // gain 3 and 5 steps gain 0.9375, rounded to 1. Results are held between 0 and the step count.
    // Rates run takt 0 to 1/8, 1 to 1/16, 2 to 1/16T and 3 to 1/32.
    const Case cases[] {
        { 16, 5, 1, 0.5f, "5/16  1/16" },
        { 16, 5, 1, 1.0f, "8/16  1/16" },  // +3 on 16 steps
        { 16, 5, 1, 0.0f, "2/16  1/16" },
        { 5, 2, 0, 1.0f, "3/5  1/8" },     // 0.9375 rounds to 1
        { 4, 4, 3, 1.0f, "4/4  1/32" },    // held at the steps
        { 8, 1, 2, 0.0f, "0/8  1/16T" },   // held at 0
    };
    for (const auto& c : cases)
    {
        // Every smith gets the same fields, so any smith giving a different string would show that
        // patternText reads the wrong smith.
        for (int smith = 0; smith < numSmiths; ++smith)
        {
            ParamSnapshot snap;
            snap.hammare = c.hammare;
            auto& s = snap.smiths[static_cast<size_t> (smith)];
            s.steg = c.steg;
            s.slag = c.slag;
            s.takt = c.takt;
            EXPECT_EQ (RingRow::patternText (snap, smith), juce::String (c.expected)) << c.expected << " smith " << smith;
        }
    }
}

TEST (RingRowText, ReadoutFollowsTheParameters)
{
    // The same case as 16, 5, 1 at hammare 1.0, this time reached through the real parameters and
    // makeSnapshot, for smith 2.
    BraxelProcessor processor;
    setRaw (processor, smithParamId (2, "steg"), 16.0f);
    setRaw (processor, smithParamId (2, "slag"), 5.0f);
    setRaw (processor, smithParamId (2, "takt"), 1.0f);
    setRaw (processor, "hammare", 1.0f);
    ParamSnapshot snap;
    EXPECT_EQ (RingRow::patternText (processor.makeSnapshot (snap), 2), "8/16  1/16");
}

TEST (RingRowText, NoteNameIsRootAndOctave)
{
    // MIDI 60 reads C3, so the octave is note / 12 minus 2: for example 127 is 7 past 120, giving
    // G, and 127 / 12 = 10 gives octave 8. Note 0 and negative notes give "-".
    const std::pair<int, const char*> cases[] {
        { 60, "C3" }, { 62, "D3" }, { 61, "C#3" }, { 11, "B-2" }, { 24, "C0" },
        { 127, "G8" }, { 1, "C#-2" }, { 0, "-" }, { -7, "-" },
    };
    for (const auto& [note, expected] : cases)
        EXPECT_EQ (RingRow::noteText (note), juce::String (expected)) << note;
}

// --- construction and binding ----------------------------------------------------------------------

TEST_P (RingRowSmith, ToggleCarriesTheSmithNumberAndNoBoxTooltip)
{
    RingRow row (processor, smith());
    // The button number is one-based, and the label goes through tr like the rest of the
    // interface.
    EXPECT_EQ (row.smithButton.getButtonText(), tr ("SMED ") + juce::String (smith() + 1));
    EXPECT_TRUE (row.smithButton.getClickingTogglesState());
    EXPECT_EQ (row.smithButton.findColour (juce::TextButton::buttonOnColourId), smithColour (smith()));
    EXPECT_EQ (row.materialBox.findColour (juce::ComboBox::arrowColourId), smithColour (smith()));
    EXPECT_EQ (row.hammerBox.findColour (juce::ComboBox::arrowColourId), smithColour (smith()));
    EXPECT_EQ (row.materialBox.getNumItems(), materialNames().size());
    EXPECT_EQ (row.hammerBox.getNumItems(), hammerNames().size());
    EXPECT_FALSE (row.selected);
    // Before any bounds are set, the pattern area is still empty.
    EXPECT_TRUE (row.patternArea.isEmpty());
    // The attachments choose the current items before the handlers that set tooltips exist.
    EXPECT_TRUE (row.materialBox.getTooltip().isEmpty());
    EXPECT_TRUE (row.hammerBox.getTooltip().isEmpty());
}

TEST_P (RingRowSmith, ControlsAreBoundToTheirSmithsParameters)
{
    RingRow row (processor, smith());

    // Parameter to control.
    for (const bool on : { true, false, true })
    {
        // Each value is checked right after it is set, and true comes again after false, so the
        // toggle must follow in both directions.
        setRaw (processor, id ("on"), on ? 1.0f : 0.0f);
        EXPECT_EQ (row.smithButton.getToggleState(), on);
    }
    // Visiting every material index catches a box whose items are missing or out of order against
    // materialNames().
    for (int mat = 0; mat < materialNames().size(); ++mat)
    {
        setRaw (processor, id ("mat"), static_cast<float> (mat));
        EXPECT_EQ (row.materialBox.getSelectedItemIndex(), mat);
        EXPECT_EQ (row.materialBox.getText(), materialNames()[mat]);
    }
    for (int ham = 0; ham < hammerNames().size(); ++ham)
    {
        setRaw (processor, id ("ham"), static_cast<float> (ham));
        EXPECT_EQ (row.hammerBox.getSelectedItemIndex(), ham);
    }

    // Control to parameter, and nothing else moves.
    setRaw (processor, id ("mat"), 0.0f);
    setRaw (processor, id ("ham"), 0.0f);
    // Both choices were first reset to 0, so selecting 4 and then 2 is a real change. changedIds
    // compares whole value sets to show that only the one parameter moved.
    auto before = allValues (processor);
    // A synchronous notification lets the attachment write the parameter before the next line
    // reads it.
    row.materialBox.setSelectedItemIndex (4, juce::sendNotificationSync);
    EXPECT_EQ (changedIds (before, allValues (processor)), juce::StringArray (id ("mat")));
    EXPECT_FLOAT_EQ (raw (processor, id ("mat")), 4.0f);

    before = allValues (processor);
    row.hammerBox.setSelectedItemIndex (2, juce::sendNotificationSync);
    EXPECT_EQ (changedIds (before, allValues (processor)), juce::StringArray (id ("ham")));
    EXPECT_FLOAT_EQ (raw (processor, id ("ham")), 2.0f);
}

TEST_P (RingRowSmith, ChoosingAMaterialOrHammerSetsTheDescriptionTooltip)
{
    RingRow row (processor, smith());
    setRaw (processor, id ("mat"), 0.0f);

    // Combo box item ids are one-based, so id 2 is index 1, which is why the parameter reads 1.0.
    row.materialBox.setSelectedId (2, juce::sendNotificationSync); // GJUTJÄRN
    EXPECT_FLOAT_EQ (raw (processor, id ("mat")), 1.0f);
    EXPECT_EQ (row.materialBox.getTooltip(), tr (anvilDescriptions()[1]));
    // The exact text is checked only when descriptions and names have the same count, so index 1
    // really names this material.
    if (anvilDescriptions().size() == materialNames().size())
    {
        EXPECT_EQ (row.materialBox.getTooltip(), juce::String (L"M\u00f6rkt och tungt. Ett st\u00e4d som klonkar"));
    }

    // A change from outside (a preset, the host) gives a tooltip as well.
    setRaw (processor, id ("ham"), 3.0f);
    // Index 3 of the hammer descriptions matches the raw value 3 just set from outside.
    EXPECT_EQ (row.hammerBox.getTooltip(), tr (hammerDescriptions()[3]));
    if (hammerDescriptions().size() == hammerNames().size())
    {
        EXPECT_EQ (row.hammerBox.getTooltip(),
                   juce::String (L"Bl\u00e5sb\u00e4lg: toner som andas och st\u00e5r kvar"));
    }
    // The material tooltip keeps the anvil's description, not the hammer's.
    EXPECT_EQ (row.materialBox.getTooltip(), tr (anvilDescriptions()[1]));
}

// --- selection --------------------------------------------------------------------------------------

TEST_P (RingRowSmith, PressOnTheSurfaceSelectsWithoutToggling)
{
    RingRow row (processor, smith());
    row.setBounds (0, 0, 560, 37);
    SelectLog log;
    row.onSelect = log.callback();
    // The value before the click, kept so the test can show that a press on the surface leaves the
    // toggle alone.
    const auto wasOn = raw (processor, id ("on"));

    // At 560 x 37 the hammer box ends at x 300 and the pattern area spans 310 to 554, so x 450
    // hits the row itself, not a child.
    click (row, { 450.0f, 18.0f }); // right of the hammer box

    EXPECT_EQ (log.calls, std::vector<int> ({ smith() }));
    EXPECT_FLOAT_EQ (raw (processor, id ("on")), wasOn);
}

TEST_P (RingRowSmith, ClickOnTheToggleFlipsTheSmithAndSelectsIt)
{
    RingRow row (processor, smith());
    row.setBounds (0, 0, 560, 37);
    SelectLog log;
    row.onSelect = log.callback();
    // Setting on to 1 is itself a flip that selects the smith (see
    // AnOutsideFlipOfOnSelectsTheSmith), so the log is cleared before clicking.
    setRaw (processor, id ("on"), 1.0f);
    log.calls.clear();

    auto before = allValues (processor);
    click (row.smithButton);
    // A click on the toggle changes on and nothing else, and selects the smith once.
    EXPECT_EQ (changedIds (before, allValues (processor)), juce::StringArray (id ("on")));
    EXPECT_FLOAT_EQ (raw (processor, id ("on")), 0.0f);
    EXPECT_EQ (log.calls, std::vector<int> ({ smith() }));

    click (row.smithButton);
    EXPECT_FLOAT_EQ (raw (processor, id ("on")), 1.0f);
    EXPECT_EQ (log.calls, std::vector<int> ({ smith(), smith() }));
}

TEST_P (RingRowSmith, AnOutsideFlipOfOnSelectsTheSmith)
{
    RingRow row (processor, smith());
    SelectLog log;
    row.onSelect = log.callback();
    setRaw (processor, id ("on"), 1.0f);
    log.calls.clear();

    setRaw (processor, id ("on"), 0.0f);
    EXPECT_EQ (log.calls, std::vector<int> ({ smith() }));
    // Setting the value it already has is not a flip, and a change to mat is not either, so the
    // log stays at one call.
    setRaw (processor, id ("on"), 0.0f); // no flip, no selection
    setRaw (processor, id ("mat"), 2.0f);
    EXPECT_EQ (log.calls, std::vector<int> ({ smith() }));
    setRaw (processor, id ("on"), 1.0f);
    EXPECT_EQ (log.calls, std::vector<int> ({ smith(), smith() }));
    // Another smith's flip is not this row's business.
    setRaw (processor, smithParamId ((smith() + 1) % numSmiths, "on"), 0.0f);
    // Still the two calls from this smith's own flips.
    EXPECT_EQ (log.calls.size(), 2u);
}

TEST_P (RingRowSmith, WithoutOnSelectClicksDoNotCrash)
{
    RingRow row (processor, smith());
    row.setBounds (0, 0, 560, 37);
    // onSelect was never set; both the surface click and the toggle click must pass without
    // calling it.
    click (row, { 450.0f, 18.0f });
    click (row.smithButton);
    SUCCEED();
}

// --- layout -----------------------------------------------------------------------------------------

TEST (RingRowLayout, ChildrenAndPatternAreaForTheMainPanelSizes)
{
    struct Case
    {
        int w, h;
        juce::Rectangle<int> button, material, hammer;
        juce::Rectangle<float> pattern;
    };
    // The layout keeps a 6 px left margin and 5 px above and below. The button is 78 wide, the
    // material box 112 wide from x 90, and the hammer box 92 wide from x 208. The pattern area
    // starts 10 px after the hammer box and ends 6 px before the right edge: 560 − 6 − 310 = 244.
    // At width 250 the hammer box is cut at x 244, so it is 36 wide and the pattern area 0. At 8 x
    // 6 every width and height clamps to 0.
    const Case cases[] {
        // The rows of the main panel at its fixed size.
        { 560, 37, { 6, 5, 78, 27 }, { 90, 5, 112, 27 }, { 208, 5, 92, 27 }, { 310.0f, 5.0f, 244.0f, 27.0f } },
        // Taller and wider than needed.
        { 700, 60, { 6, 5, 78, 50 }, { 90, 5, 112, 50 }, { 208, 5, 92, 50 }, { 310.0f, 5.0f, 384.0f, 50.0f } },
        // Too narrow: the hammer box gets what is left, the pattern area nothing.
        { 250, 37, { 6, 5, 78, 27 }, { 90, 5, 112, 27 }, { 208, 5, 36, 27 }, { 244.0f, 5.0f, 0.0f, 27.0f } },
        // Smaller than the margins.
        { 8, 6, { 6, 5, 0, 0 }, { 6, 5, 0, 0 }, { 6, 5, 0, 0 }, { 6.0f, 5.0f, 0.0f, 0.0f } },
    };
    BraxelProcessor processor;
    for (const auto& c : cases)
    {
        RingRow row (processor, 1);
        row.setBounds (0, 0, c.w, c.h);
        EXPECT_EQ (row.smithButton.getBounds(), c.button) << c.w << "x" << c.h;
        EXPECT_EQ (row.materialBox.getBounds(), c.material) << c.w << "x" << c.h;
        EXPECT_EQ (row.hammerBox.getBounds(), c.hammer) << c.w << "x" << c.h;
        // patternArea is a float rectangle set by the layout, and the painting and screen tests
        // rely on it.
        EXPECT_EQ (row.patternArea, c.pattern) << c.w << "x" << c.h;
    }
}

// --- painting ---------------------------------------------------------------------------------------

TEST_P (RingRowSmith, SelectedRowHasTheLighterBodyAndItsSmithsOutline)
{
    RingRow row (processor, smith());
    row.setBounds (0, 0, 560, 37);
    for (const bool selected : { false, true })
    {
        row.selected = selected;
        const auto image = render (row, false);
        // Pixel (3, 18) lies in the body left of the button at x 6; pixels (0, 18) and (280, 36)
        // lie on the left and bottom edges, where the outline is drawn.
        EXPECT_TRUE (near (image.getPixelAt (3, 18), selected ? palette::control : palette::panel, 1)) << selected;
        EXPECT_TRUE (near (image.getPixelAt (0, 18), selected ? smithColour (smith()) : palette::panelOutline, 2))
            << selected;
        EXPECT_TRUE (near (image.getPixelAt (280, 36), selected ? smithColour (smith()) : palette::panelOutline, 2))
            << selected;
    }
}

TEST_P (RingRowSmith, NoteNameIsBrightWhileOnAndDimWhileOff)
{
    RingRow row (processor, smith());
    row.setBounds (0, 0, 560, 37);
    // With note 60 the note name reads C3.
    processor.engine.lastNote[static_cast<size_t> (smith())].store (60);
    // The right end of the pattern area, where only the note name can stand.
    const juce::Rectangle<int> noteArea (512, 5, 42, 27);

    setRaw (processor, id ("on"), 1.0f);
    auto image = render (row, false);
    EXPECT_TRUE (anyPixel (image, noteArea, palette::text));

    setRaw (processor, id ("on"), 0.0f);
    image = render (row, false);
    EXPECT_TRUE (anyPixel (image, noteArea, palette::dimText));
    // Bounding the brightest pixel shows that no bright text is left while the smith is off, not
    // merely that some dim text is present.
    EXPECT_LE (maxBrightness (image, noteArea), palette::dimText.getPerceivedBrightness() + 0.03f);
}

TEST_P (RingRowSmith, PaintsWithItsChildrenAtAnySize)
{
    RingRow row (processor, smith());
    processor.engine.lastNote[static_cast<size_t> (smith())].store (95);
    // The sizes include 0 x 0, and each size is painted both selected and unselected.
    for (const auto size : { juce::Point<int> (560, 37), juce::Point<int> (120, 20), juce::Point<int> (0, 0) })
    {
        row.setBounds (0, 0, size.x, size.y);
        for (const bool selected : { false, true })
        {
            row.selected = selected;
            const auto image = render (row, true);
            EXPECT_TRUE (image.isValid());
        }
    }
}

TEST_P (RingRowSmith, EnglishToggleReadsSmith)
{
    // ScopedEnglish switches tr to English for this scope, so the label must read SMITH.
    ScopedEnglish english;
    RingRow row (processor, smith());
    EXPECT_EQ (row.smithButton.getButtonText(), tr ("SMED ") + juce::String (smith() + 1));
    EXPECT_EQ (row.smithButton.getButtonText(), "SMITH " + juce::String (smith() + 1));
}

// --- what reaches the screen -------------------------------------------------------------------------

// A change the row must show, with whatever part of the row it makes JUCE paint before the refresh looks.
TEST_P (RingRowSmith, TheScreenShowsTheReadoutAfterAChangeThatRepaintedOnlyPartOfTheRow)
{
    struct Case
    {
        const char* name;
        std::function<void (BraxelProcessor&, int, HeadlessScreen&)> change;
    };
    const Case cases[] {
        { "material and steps from a host's automation, on the audio thread: the box repaints",
          [] (BraxelProcessor& p, int smith, HeadlessScreen&) {
              // The change comes from a second thread, as host automation would; the thread is
              // joined before messages are run on this one.
              std::thread audio ([&] {
                  setRaw (p, smithParamId (smith, "mat"), 4.0f);
                  setRaw (p, smithParamId (smith, "steg"), 11.0f);
              });
              audio.join();
          } },
        { "material, hammer, steps and rate as a preset sets them: the boxes repaint",
          [] (BraxelProcessor& p, int smith, HeadlessScreen&) {
              setRaw (p, smithParamId (smith, "ham"), 2.0f);
              setRaw (p, smithParamId (smith, "steg"), 13.0f);
              setRaw (p, smithParamId (smith, "takt"), 3.0f);
              setRaw (p, smithParamId (smith, "mat"), 1.0f);
          } },
        { "steps alone, then a tooltip lifts off a corner of the row",
          [] (BraxelProcessor& p, int smith, HeadlessScreen& screen) {
              setRaw (p, smithParamId (smith, "steg"), 11.0f);
              // Marks a small corner of the row as needing a paint, as a tooltip closing over it
              // would.
              screen.expose (juce::Rectangle<int> (0, 0, 40, 4));
          } },
    };

    for (const auto& c : cases)
    {
        BraxelProcessor p;
        // Start values that differ from every change, so each change must alter the read-out.
        setRaw (p, smithParamId (smith(), "steg"), 7.0f);
        setRaw (p, smithParamId (smith(), "slag"), 2.0f);
        setRaw (p, smithParamId (smith(), "takt"), 1.0f);
        setRaw (p, smithParamId (smith(), "mat"), 0.0f);
        RingRow row (p, smith());
        row.setBounds (0, 0, 560, 37);
        HeadlessScreen screen (row);
        const auto refresh = [&row] { row.refresh(); };
        screen.paintAround (refresh);
        // The first refresh-and-paint pass puts a known picture on the screen; a copy is kept to
        // compare against later.
        const auto before = screen.image().createCopy();

        c.change (p, smith(), screen);
        // Delivers the queued parameter callbacks, which repaint only parts of the row, before the
        // refresh looks.
        editortest::runPendingMessages();
        screen.paintAround (refresh);

        // The read-out area of a full fresh render must differ from before, or the case changes
        // nothing visible.
        ASSERT_GT (differingPixels (before, screen.freshImage(), row.patternArea.toNearestInt()), 0)
            << c.name << ": the read-out must change";
        // The screen must match a full fresh render everywhere, so no stale part of the read-out
        // may remain after partial paints.
        EXPECT_EQ (screen.pixelsOffTheFreshPicture(), 0) << c.name;

        // Standing still, the row asks for nothing more.
        row.refresh();
        // With nothing changed, a further refresh must mark no area dirty.
        EXPECT_TRUE (screen.dirtyAreas().isEmpty()) << c.name;
    }
}

// Runs each RingRowSmith test once for every smith from 0 to numSmiths − 1.
INSTANTIATE_TEST_SUITE_P (RingRow, RingRowSmith, ::testing::Range (0, numSmiths));
