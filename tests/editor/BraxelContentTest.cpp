/*
 * Exercises the editor's main panel against a real BraxelProcessor: exact layout at the editor
 * size and narrower widths, the preset menu in both interface languages, the bindings of boxes,
 * knobs and the härda button to parameters, the dice, smith selection, the about card, the
 * animation clock, painting, and whether a headless screen keeps up with parameter changes from
 * any source. The fixture builds a fresh panel per size and drives its timer by hand through tick,
 * because the timer callback is where the panel syncs its preset box and animates;
 * runPendingMessages then delivers what was posted asynchronously.
 */
#include "support/ExactFloat.h"
#include "support/EditorTestSupport.h"
#include "support/HeadlessScreen.h"
#include "support/PixelProbe.h"
#include "editor/BraxelContent.h"
#include "editor/look/Palette.h"
#include "editor/texts/Texts.h"
#include "engine/BraxelProcessor.h"
#include "engine/params/ChoiceLists.h"
#include "engine/params/ParameterIds.h"
#include "engine/state/FactoryPresets.h"

#include <gtest/gtest.h>

using namespace editortest;

#include <functional>
#include <set>
#include <thread>

namespace
{
using Rect = juce::Rectangle<int>;

// Literals here carry Swedish letters as UTF-8, which a juce::String built from a plain char
// pointer would not read as UTF-8.
juce::String utf8 (const char* text)
{
    return juce::String::fromUTF8 (text);
}

// Reads a parameter in its own units rather than 0..1, such as a choice index or a step count.
float rawValue (BraxelProcessor& p, const char* id)
{
    return p.parameters.getRawParameterValue (id)->load();
}

// Takes a value in the parameter's own units and converts it to the normalised form
// setValueNotifyingHost expects, so listeners and bound controls hear the change as they would
// from a host.
void setRaw (BraxelProcessor& p, const char* id, float raw)
{
    auto* param = p.parameters.getParameter (id);
    param->setValueNotifyingHost (param->convertTo0to1 (raw));
}

// Normalised values in processor order, for comparing whole states before and after an action;
// entry k belongs to getParameters()[k].
std::vector<float> allParameterValues (BraxelProcessor& p)
{
    std::vector<float> values;
    for (auto* param : p.getParameters())
        values.push_back (param->getValue());
    return values;
}

// Builds a left-button press at (x, y) in c's own coordinates, with c as both event and
// originating component, so mouseDown can be called directly.
juce::MouseEvent pressAt (juce::Component& c, int x, int y)
{
    const juce::Point<float> pos ((float) x, (float) y);
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), pos,
                             juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier),
                             juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                             juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
                             juce::MouseInputSource::defaultTiltY, &c, &c, now, pos, now, 1, false);
}
} // namespace

class BraxelContentTest : public ::testing::Test
{
protected:
    // Every test starts in Swedish at the editor's 1180 by 800 size unless it rebuilds.
    void SetUp() override
    {
        ScopedLanguage::set (false);
        build (1180, 800);
    }

    // The old panel is destroyed before the new one is made, so it is gone before the new panel
    // binds its controls to the same processor.
    void build (int w, int h)
    {
        content.reset();
        content = std::make_unique<BraxelContent> (processor);
        content->setBounds (0, 0, w, h);
    }

    // Calls the timer callback directly, so a test decides exactly how many periods pass without
    // depending on the message loop.
    void tick (int n = 1)
    {
        for (int i = 0; i < n; ++i)
            content->timerCallback();
    }

    // Declaration order matters: content is destroyed first, before the processor it refers to,
    // and language outlives both.
    ScopedLanguage language;
    BraxelProcessor processor;
    std::unique_ptr<BraxelContent> content;
};

//==============================================================================
struct LayoutCase
{
    // name labels a failing case, get reads one rectangle from the panel and expected is that
    // rectangle at 1180 by 800.
    const char* name;
    std::function<Rect (const BraxelContent&)> get;
    Rect expected;
};

TEST_F (BraxelContentTest, LayoutAtTheEditorSize)
{
    const auto& c = *content;
    // Each rectangle is compared exactly, so any change to margins or sizes in the layout has to
    // update these numbers.
    std::vector<LayoutCase> cases {
        { "titleArea", [] (const BraxelContent& b) { return b.titleArea; }, { 18, 8, 300, 44 } },
        { "volymKnob", [] (const BraxelContent& b) { return b.volymKnob.getBounds(); }, { 1100, 2, 74, 58 } },
        { "midiDrag", [] (const BraxelContent& b) { return b.midiDrag.getBounds(); }, { 980, 13, 100, 34 } },
        { "hardaButton", [] (const BraxelContent& b) { return b.hardaButton.getBounds(); }, { 898, 13, 74, 34 } },
        { "loopDice", [] (const BraxelContent& b) { return b.loopDice.getBounds(); }, { 780, 13, 110, 34 } },
        { "allDice", [] (const BraxelContent& b) { return b.allDice.getBounds(); }, { 692, 13, 82, 34 } },
        { "presetBox", [] (const BraxelContent& b) { return b.presetBox.getBounds(); }, { 532, 13, 150, 34 } },
        { "ringSection", [] (const BraxelContent& b) { return b.ringSection; }, { 16, 60, 560, 560 } },
        { "ringView", [] (const BraxelContent& b) { return b.ringView.getBounds(); }, { 20, 64, 552, 552 } },
        { "smedPanel", [] (const BraxelContent& b) { return b.smedPanel.getBounds(); }, { 590, 60, 574, 262 } },
        { "smedjanSection", [] (const BraxelContent& b) { return b.smedjanSection; }, { 590, 332, 574, 236 } },
        { "assjanSection", [] (const BraxelContent& b) { return b.assjanSection; }, { 590, 578, 574, 210 } },
        { "skalaBox", [] (const BraxelContent& b) { return b.skalaBox.getBounds(); }, { 602, 368, 178, 26 } },
        { "grundBox", [] (const BraxelContent& b) { return b.grundBox.getBounds(); }, { 788, 368, 178, 26 } },
        { "ackordBox", [] (const BraxelContent& b) { return b.ackordBox.getBounds(); }, { 974, 368, 178, 26 } },
        { "ettanBox", [] (const BraxelContent& b) { return b.ettanBox.getBounds(); }, { 602, 402, 178, 26 } },
        { "keysBox", [] (const BraxelContent& b) { return b.keysBox.getBounds(); }, { 788, 402, 178, 26 } },
        { "spelBox", [] (const BraxelContent& b) { return b.spelBox.getBounds(); }, { 974, 402, 178, 26 } },
        { "hammareKnob", [] (const BraxelContent& b) { return b.hammareKnob.getBounds(); }, { 602, 610, 116, 168 } },
        { "glodKnob", [] (const BraxelContent& b) { return b.glodKnob.getBounds(); }, { 718, 610, 116, 168 } },
        { "ekotidBox", [] (const BraxelContent& b) { return b.ekotidBox.getBounds(); }, { 846, 610, 78, 26 } },
        { "ekoKnob", [] (const BraxelContent& b) { return b.ekoKnob.getBounds(); }, { 842, 636, 86, 142 } },
        { "rumKnob", [] (const BraxelContent& b) { return b.rumKnob.getBounds(); }, { 928, 636, 86, 142 } },
        { "gestureBox", [] (const BraxelContent& b) { return b.gestureBox; }, { 1022, 614, 130, 104 } },
        { "aboutOverlay", [] (const BraxelContent& b) { return b.aboutOverlay->getBounds(); }, { 0, 0, 1180, 800 } },
    };
    // The four rows stack 41 px apart under the ring: row k starts at y = 628 + 41k and is 37
    // high, so row 3 spans 751 to 788.
    for (int k = 0; k < 4; ++k)
        cases.push_back ({ "row", [k] (const BraxelContent& b) { return b.rows[(size_t) k]->getBounds(); },
                           { 16, 628 + 41 * k, 560, 37 } });
    // Seven knobs side by side, 78 px each from x = 602: knob 6 starts at 1070 and ends at 1148.
    for (int k = 0; k < 7; ++k)
        cases.push_back ({ "smedjanKnob", [k] (const BraxelContent& b) { return b.smedjanKnobs[(size_t) k].getBounds(); },
                           { 602 + 78 * k, 436, 78, 122 } });

    // The index goes into the message because the row and knob cases share their names.
    for (size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ (cases[i].get (c), cases[i].expected) << cases[i].name << " (case " << i << ")";

    // The last row ends exactly at the bottom of the body.
    EXPECT_EQ (c.rows[3]->getBottom(), 788);
}

struct HeaderCase
{
    // Expected header widths at one panel width; 0 means the control got no room at all.
    int width;
    int preset, allDice, loopDice, harda, midi;
};

TEST_F (BraxelContentTest, NarrowerHeadersGiveUpTheirLeftmostControlsFirst)
{
    // Going down the table, the header gives up the preset box first, then the all die, the loop
    // die, härda and the MIDI control, some shrinking before they vanish: at 900 the preset box
    // keeps 64, at 800 the all die 56, at 700 the loop die 72, at 500 only MIDI remains at 62, and
    // at 300 nothing does.
    const HeaderCase cases[] {
        { 1180, 150, 82, 110, 74, 100 },
        { 1080, 150, 82, 110, 74, 100 },
        { 900, 64, 82, 110, 74, 100 },
        { 800, 0, 56, 110, 74, 100 },
        { 700, 0, 0, 72, 74, 100 },
        { 500, 0, 0, 0, 0, 62 },
        { 300, 0, 0, 0, 0, 0 },
    };
    for (const auto& c : cases)
    {
        build (c.width, 800);
        EXPECT_EQ (content->presetBox.getWidth(), c.preset) << c.width;
        EXPECT_EQ (content->allDice.getWidth(), c.allDice) << c.width;
        EXPECT_EQ (content->loopDice.getWidth(), c.loopDice) << c.width;
        EXPECT_EQ (content->hardaButton.getWidth(), c.harda) << c.width;
        EXPECT_EQ (content->midiDrag.getWidth(), c.midi) << c.width;
        // Neither the title area nor the full-size about overlay moves, whatever the width.
        EXPECT_EQ (content->titleArea, Rect (18, 8, 300, 44)) << c.width;
        EXPECT_EQ (content->aboutOverlay->getBounds(), Rect (0, 0, c.width, 800)) << c.width;
    }
}

TEST_F (BraxelContentTest, TinySizesLayOutWithoutNegativeSizes)
{
    // Zero size, a tiny panel, a header-only strip and a narrow tall panel; in each, no child may
    // get a negative width or height, and the whole tree is painted.
    for (const auto& size : { Rect (0, 0, 0, 0), Rect (0, 0, 40, 30), Rect (0, 0, 1000, 70), Rect (0, 0, 600, 800) })
    {
        build (size.getWidth(), size.getHeight());
        for (auto* child : content->getChildren())
        {
            EXPECT_GE (child->getWidth(), 0) << child->getName();
            EXPECT_GE (child->getHeight(), 0) << child->getName();
        }
        // jmax keeps the image at least one pixel each way, so the zero size still has something
        // to paint into.
        juce::Image image (juce::Image::RGB, juce::jmax (size.getWidth(), 1), juce::jmax (size.getHeight(), 1), true,
                           juce::SoftwareImageType());
        juce::Graphics g (image);
        content->paintEntireComponent (g, true);
    }
    // At 1000 px the echo and room columns leave no width for the legend.
    build (1000, 800);
    EXPECT_TRUE (content->gestureBox.isEmpty());
}

//==============================================================================
struct MenuLanguage
{
    // name becomes the suffix of the test's name through the generator given to
    // INSTANTIATE_TEST_SUITE_P.
    const char* name;
    bool english;
};

class BraxelContentPresetMenu : public BraxelContentTest,
                                public ::testing::WithParamInterface<MenuLanguage>
{
};

TEST_P (BraxelContentPresetMenu, HoldsEveryPresetOnceUnderItsSwedishHeading)
{
    // The language is set before building, so the menu is filled in that language.
    ScopedLanguage::set (GetParam().english);
    build (1180, 800);

    juce::StringArray headings;
    std::vector<std::vector<int>> idsUnder;
    std::vector<juce::String> texts;
    // Walks the menu in order: each section header opens a new group and every item must come
    // after one.
    for (juce::PopupMenu::MenuItemIterator it (*content->presetBox.getRootMenu()); it.next();)
    {
        const auto& item = it.getItem();
        if (item.isSectionHeader)
        {
            headings.add (item.text);
            idsUnder.emplace_back();
        }
        else
        {
            ASSERT_FALSE (idsUnder.empty()) << "item before the first heading";
            idsUnder.back().push_back (item.itemID);
            texts.push_back (item.text);
        }
    }

    const auto& categories = presetCategories();
    ASSERT_EQ (categories.size(), 6);
    EXPECT_EQ (categories[0], "DUBSTABS");
    EXPECT_EQ (categories[1], utf8 ("BASGÅNGAR"));
    // Headings are compared with presetCategories() as they stand, so they stay Swedish in English
    // too, while item texts below go through tr.
    EXPECT_EQ (headings, categories);
    ASSERT_EQ (idsUnder.size(), 6u);
    // Six presets under each of six headings: under heading k the ids run 6k + 1 to 6k + 6, so the
    // second heading holds 7 to 12.
    for (size_t k = 0; k < idsUnder.size(); ++k)
        EXPECT_EQ (idsUnder[k], (std::vector<int> { 6 * (int) k + 1, 6 * (int) k + 2, 6 * (int) k + 3,
                                                    6 * (int) k + 4, 6 * (int) k + 5, 6 * (int) k + 6 }))
            << headings[(int) k];

    EXPECT_EQ (content->presetBox.getNumItems(), numFactoryPresets);
    ASSERT_EQ (texts.size(), (size_t) numFactoryPresets);
    // Item i is tr of preset i's name, so the menu order is the factory preset order.
    for (size_t i = 0; i < texts.size(); ++i)
        EXPECT_EQ (texts[i], tr (utf8 (factoryPresets()[i].name))) << i;
}

INSTANTIATE_TEST_SUITE_P (Languages, BraxelContentPresetMenu,
                          ::testing::Values (MenuLanguage { "swedish", false }, MenuLanguage { "english", true }),
                          [] (const auto& testCase) { return std::string (testCase.param.name); });

TEST_F (BraxelContentTest, ChoosingAPresetAppliesItOnceAndTicksLeaveItAlone)
{
    // Box ids are 1-based and the processor's presets 0-based: picking id 17 sets currentPreset to
    // 16 and loads that preset's seed and scale.
    for (const int id : { 2, 1, 17, 36 })
    {
        const auto& preset = factoryPresets()[(size_t) id - 1];
        content->presetBox.setSelectedId (id, juce::sendNotificationSync);

        EXPECT_EQ (processor.currentPreset.load(), id - 1);
        EXPECT_EQ ((int) rawValue (processor, "seed"), preset.seed) << id;
        EXPECT_EQ ((int) rawValue (processor, "skala"), preset.skala) << id;

        // An edit after the preset must survive the following ticks.
        const auto edited = preset.skala == 0 ? 1.0f : 0.0f;
        setRaw (processor, "skala", edited);
        // Ticks on both sides of draining messages, so neither the timer's sync nor a queued
        // notification may re-apply the preset or clear the selection.
        tick (8);
        runPendingMessages();
        tick (2);
        EXPECT_EQ (rawValue (processor, "skala"), edited) << id;
        EXPECT_EQ (processor.currentPreset.load(), id - 1);
        EXPECT_EQ (content->presetBox.getSelectedId(), id);
    }
}

TEST_F (BraxelContentTest, APickWhoseNoticeArrivesAfterATickStillApplies)
{
    tick();
    // The first tick moves the box from nothing to id 1, the processor's preset 0.
    ASSERT_EQ (content->presetBox.getSelectedId(), 1);

    // A pick from the pop-up reports its change on a later message; the
    // timer may run first.
    content->presetBox.setSelectedId (9, juce::sendNotificationAsync);
    // This tick runs while the pick's notice is still queued; once it is delivered the pick must
    // apply and the following ticks must keep id 9.
    tick();
    runPendingMessages();
    tick (3);

    // Id 9 in the box is preset 8 in the processor.
    EXPECT_EQ (processor.currentPreset.load(), 8);
    EXPECT_EQ ((int) rawValue (processor, "seed"), factoryPresets()[8].seed);
    EXPECT_EQ (content->presetBox.getSelectedId(), 9);
}

TEST_F (BraxelContentTest, TheBoxFollowsTheProcessorsPreset)
{
    // The processor starts on preset 0; the first tick shows it.
    EXPECT_EQ (content->presetBox.getSelectedId(), 0);
    tick();
    EXPECT_EQ (content->presetBox.getSelectedId(), 1);

    // applyPreset is called on the processor directly, outside the editor; one tick must then show
    // id 21 without applying anything of its own.
    const auto before = allParameterValues (processor);
    processor.applyPreset (20);
    const auto afterApply = allParameterValues (processor);
    tick();
    EXPECT_EQ (content->presetBox.getSelectedId(), 21);
    runPendingMessages();
    EXPECT_EQ (allParameterValues (processor), afterApply) << "the sync must never apply a preset";
    EXPECT_NE (before, afterApply);

    // -1 means no preset names the current state: the box must drop to id 0 with empty text, show
    // its nothing-selected text, and draining messages must not make a preset of it.
    processor.currentPreset = -1;
    tick();
    EXPECT_EQ (content->presetBox.getSelectedId(), 0);
    EXPECT_EQ (content->presetBox.getText(), "");
    EXPECT_EQ (content->presetBox.getTextWhenNothingSelected(), utf8 ("Eget läge"));
    runPendingMessages();
    EXPECT_EQ (processor.currentPreset.load(), -1);
}

TEST_F (BraxelContentTest, NothingSelectedReadsInTheInterfaceLanguage)
{
    // In English the nothing-selected text must be the translation and differ from the Swedish
    // source.
    ScopedLanguage::set (true);
    build (1180, 800);
    processor.currentPreset = -1;
    tick();
    EXPECT_EQ (content->presetBox.getTextWhenNothingSelected(), tr (utf8 ("Eget läge")));
    EXPECT_NE (content->presetBox.getTextWhenNothingSelected(), utf8 ("Eget läge"));
}

//==============================================================================
struct ChoiceCase
{
    // A pointer to member, so one table reaches any of the panel's combo boxes; items gives the
    // list the parameter's choices come from.
    juce::ComboBox BraxelContent::*box;
    const char* parameterId;
    std::function<const juce::StringArray&()> items;
};

TEST_F (BraxelContentTest, ChoiceBoxesListTheirParametersChoicesAndFollowThem)
{
    // The spel choices are spelled out here instead of coming from a shared list.
    static const juce::StringArray spel { "Smed 1", "Smed 2", "Smed 3", "Smed 4" };
    const ChoiceCase cases[] {
        { &BraxelContent::skalaBox, "skala", scaleNames },
        { &BraxelContent::grundBox, "grund", rootNames },
        { &BraxelContent::ackordBox, "ackord", chordNames },
        { &BraxelContent::ettanBox, "ettan", ettanNames },
        { &BraxelContent::keysBox, "keys", keyModeNames },
        { &BraxelContent::spelBox, "spel", [] () -> const juce::StringArray& { return spel; } },
        { &BraxelContent::ekotidBox, "ekotid", echoTimeNames },
    };
    for (const auto& c : cases)
    {
        auto& box = (*content).*(c.box);
        const auto& items = c.items();
        // Ids are item index + 1, since a JUCE combo box uses id 0 for nothing selected.
        ASSERT_EQ (box.getNumItems(), items.size()) << c.parameterId;
        for (int i = 0; i < items.size(); ++i)
        {
            EXPECT_EQ (box.getItemText (i), items[i]) << c.parameterId;
            EXPECT_EQ (box.getItemId (i), i + 1) << c.parameterId;
        }
        EXPECT_TRUE (box.getTooltip().isNotEmpty()) << c.parameterId;

        // Setting the parameter to its last choice, such as 6 for seven items, must select id 7;
        // selecting id 2 in the box must write choice 1 back.
        const auto last = (float) (items.size() - 1);
        setRaw (processor, c.parameterId, last);
        EXPECT_EQ (box.getSelectedId(), items.size()) << c.parameterId;
        box.setSelectedId (2, juce::sendNotificationSync);
        EXPECT_EQ (rawValue (processor, c.parameterId), 1.0f) << c.parameterId;
    }
}

struct KnobCase
{
    // Reaches one knob of the panel; fill is the rotary fill colour the knob sets itself, or
    // nullopt when it keeps the one it inherits.
    std::function<Knob& (BraxelContent&)> knob;
    const char* parameterId;
    const char* label;
    std::optional<juce::Colour> fill;
    bool hasTooltip;
};

TEST_F (BraxelContentTest, KnobsAreBoundToTheirParametersWithTheirLabelsAndColours)
{
    // Builds an accessor for smedjan knob k, so the table can name the seven knobs by index.
    const auto smedjan = [] (size_t k) { return [k] (BraxelContent& b) -> Knob& { return b.smedjanKnobs[k]; }; };
    const KnobCase cases[] {
        { [] (BraxelContent& b) -> Knob& { return b.volymKnob; }, "volym", "VOLYM", std::nullopt, false },
        { smedjan (0), "dejavu", "DÉJÀ VU", palette::amber, true },
        { smedjan (1), "kaos", "KAOS", palette::amber, true },
        { smedjan (2), "sympati", "SYMPATI", std::nullopt, true },
        { smedjan (3), "gnistor", "GNISTOR", std::nullopt, true },
        { smedjan (4), "hardning", "HÄRDNING", std::nullopt, true },
        { smedjan (5), "rost", "ROST", std::nullopt, true },
        { smedjan (6), "sub", "SUB", std::nullopt, true },
        { [] (BraxelContent& b) -> Knob& { return b.hammareKnob; }, "hammare", "HAMMARE", palette::steel, true },
        { [] (BraxelContent& b) -> Knob& { return b.glodKnob; }, "glod", "GLÖD", palette::accent, true },
        { [] (BraxelContent& b) -> Knob& { return b.ekoKnob; }, "eko", "EKO", palette::amber, true },
        { [] (BraxelContent& b) -> Knob& { return b.rumKnob; }, "rum", "RUM", palette::amber, true },
    };
    for (const auto& c : cases)
    {
        auto& knob = c.knob (*content);
        EXPECT_EQ (knob.label, utf8 (c.label)) << c.parameterId;
        EXPECT_EQ (knob.isVisible() && knob.getParentComponent() == content.get(), true) << c.parameterId;
        EXPECT_EQ (knob.slider.getTooltip().isNotEmpty(), c.hasTooltip) << c.parameterId;

        const auto fillId = juce::Slider::rotarySliderFillColourId;
        EXPECT_EQ (knob.slider.isColourSpecified (fillId), c.fill.has_value()) << c.parameterId;
        // With no fill expected, value_or compares the colour with itself, so in that case only
        // isColourSpecified does the checking.
        EXPECT_EQ (knob.slider.findColour (fillId), c.fill.value_or (knob.slider.findColour (fillId))) << c.parameterId;

        // Both ends of the parameter's own range must reach the slider exactly.
        const auto range = processor.parameters.getParameterRange (c.parameterId);
        setRaw (processor, c.parameterId, range.end);
        EXPECT_EQ (knob.slider.getValue(), (double) range.end) << c.parameterId;
        setRaw (processor, c.parameterId, range.start);
        EXPECT_EQ (knob.slider.getValue(), (double) range.start) << c.parameterId;
    }
}

TEST_F (BraxelContentTest, HardaIsAToggleBoundToItsParameter)
{
    auto& button = content->hardaButton;
    EXPECT_EQ (button.getButtonText(), utf8 ("HÄRDA"));
    EXPECT_TRUE (button.getClickingTogglesState());
    EXPECT_TRUE (button.getTooltip().isNotEmpty());

    setRaw (processor, "harda", 1.0f);
    EXPECT_TRUE (button.getToggleState());
    setRaw (processor, "harda", 0.0f);
    EXPECT_FALSE (button.getToggleState());
}

TEST_F (BraxelContentTest, DiceRollTheirFacesAndTheForge)
{
    tick();
    ASSERT_EQ (processor.currentPreset.load(), 0);
    // ids[k] names the parameter whose value sits at index k of allParameterValues, as both walk
    // getParameters in the same order.
    const auto ids = [this] {
        juce::StringArray list;
        for (auto* param : processor.getParameters())
            list.add (dynamic_cast<juce::AudioProcessorParameterWithID*> (param)->paramID);
        return list;
    }();

    struct Case
    {
        DiceButton* dice;
        std::function<bool (const juce::String&)> mayChange;
        int32_t presetAfter; // -2: unchanged
    };
    // The loop die may move only the seed and keeps the preset as it was; the all die may move
    // anything but keys, spel and volym and leaves no preset named.
    const Case cases[] {
        { &content->loopDice, [] (const juce::String& id) { return id == "seed"; }, -2 },
        { &content->allDice, [] (const juce::String& id) { return id != "keys" && id != "spel" && id != "volym"; }, -1 },
    };

    for (const auto& c : cases)
    {
        const auto preset = processor.currentPreset.load();
        std::set<int> faces;
        std::set<juce::String> changed;
        // Over 24 clicks the die must show more than one face, and every parameter that moved in
        // any click is collected and checked against mayChange.
        for (int i = 0; i < 24; ++i)
        {
            const auto before = allParameterValues (processor);
            c.dice->triggerClick();
            runPendingMessages();
            faces.insert (c.dice->face);
            const auto after = allParameterValues (processor);
            for (size_t k = 0; k < before.size(); ++k)
                if (! exactlyEqual (before[k], after[k]))
                    changed.insert (ids[(int) k]);
        }
        EXPECT_GT (faces.size(), 1u) << "a click rolls the die";
        EXPECT_FALSE (changed.empty());
        for (const auto& id : changed)
            EXPECT_TRUE (c.mayChange (id)) << id;
        EXPECT_EQ (processor.currentPreset.load(), c.presetAfter == -2 ? preset : c.presetAfter);
    }

    // The menu no longer names the preset whose values are gone.
    tick (2);
    EXPECT_EQ (content->presetBox.getSelectedId(), 0);
}

//==============================================================================
struct SelectCase
{
    const char* from;
    int source; // -1: the ring view, 0..3: that row
    int32_t index;
};

TEST_F (BraxelContentTest, SelectingASmithMovesEveryViewToIt)
{
    EXPECT_EQ (content->selectedSmith, 0);
    EXPECT_TRUE (content->rows[0]->selected);

    // Each source reports through its own onSelect; afterwards the panel, the ring view, the smith
    // panel and exactly one row must agree, whichever source spoke last.
    const SelectCase cases[] {
        { "ring view", -1, 2 }, { "row", 2, 2 }, { "ring view", -1, 3 }, { "row", 1, 1 }, { "row", 0, 0 }, { "ring view", -1, 1 },
    };
    for (const auto& c : cases)
    {
        auto& onSelect = c.source < 0 ? content->ringView.onSelect : content->rows[(size_t) c.source]->onSelect;
        ASSERT_TRUE (onSelect != nullptr);
        onSelect (c.index);

        EXPECT_EQ (content->selectedSmith, c.index) << c.from;
        EXPECT_EQ (content->ringView.selected, c.index) << c.from;
        EXPECT_EQ (content->smedPanel.smithIndex, c.index) << c.from;
        for (int32_t k = 0; k < 4; ++k)
            EXPECT_EQ (content->rows[(size_t) k]->selected, k == c.index) << c.from << " row " << k;
    }
}

TEST_F (BraxelContentTest, APresetThatFlipsSmithsSelectsTheLastOfThem)
{
    // Find a preset whose on-states differ from those in force now.
    tick();
    // Each iteration applies its preset, so the next iteration compares against the on-states the
    // previous preset left.
    for (int id = 1; id <= numFactoryPresets; ++id)
    {
        const auto& preset = factoryPresets()[(size_t) id - 1];
        int lastFlipped = -1;
        for (int s = 0; s < 4; ++s)
        {
            // Smith s's on-switch has the id rN_on with N = s + 1, and reads as on at 0.5 or more.
            const auto on = rawValue (processor, ("r" + juce::String (s + 1) + "_on").toRawUTF8()) >= 0.5f;
            if (on != preset.smiths[(size_t) s].on)
                lastFlipped = s;
        }

        // Starts from a selection the outcome can tell apart: smith 0 before a preset that flips
        // some smith, smith 2 before one that flips none, which must then keep its selection.
        content->selectSmith (lastFlipped >= 0 ? 0 : 2);
        const auto before = content->selectedSmith;
        content->presetBox.setSelectedId (id, juce::sendNotificationSync);
        EXPECT_EQ (content->selectedSmith, lastFlipped >= 0 ? lastFlipped : before) << "preset " << id;
    }
}

//==============================================================================
struct ClickCase
{
    int x, y;
    bool opens;
};

TEST_F (BraxelContentTest, ClickingTheTitleOpensTheAboutCard)
{
    // The title area is 300 by 44 at (18, 8): (18, 8) and (317, 51) are its first and last pixels,
    // while one past its right edge, below it or left of it must not open the card.
    const ClickCase cases[] { { 18, 8, true }, { 317, 51, true }, { 318, 8, false }, { 18, 52, false }, { 17, 30, false } };
    for (const auto& c : cases)
    {
        build (1180, 800);
        ASSERT_FALSE (content->aboutOverlay->isVisible());
        content->mouseDown (pressAt (*content, c.x, c.y));
        EXPECT_EQ (content->aboutOverlay->isVisible(), c.opens) << c.x << "," << c.y;

        if (c.opens)
        {
            // It covers every control, whatever order they were added in.
            const auto overlayIndex = content->getIndexOfChildComponent (content->aboutOverlay.get());
            for (auto* child : content->getChildren())
            {
                // Children kept always on top are left out, since they are meant to stay above the
                // card.
                if (! child->isAlwaysOnTop())
                {
                    EXPECT_LE (content->getIndexOfChildComponent (child), overlayIndex);
                }
            }
        }
    }
}

TEST_F (BraxelContentTest, NoClickBeforeTheFirstLayoutOpensTheCard)
{
    // No setBounds here, so the layout has never run, and a click where the laid-out title would
    // be must not open the card.
    content.reset();
    content = std::make_unique<BraxelContent> (processor);
    content->mouseDown (pressAt (*content, 20, 20));
    EXPECT_FALSE (content->aboutOverlay->isVisible());
}

//==============================================================================
TEST_F (BraxelContentTest, EachTickAdvancesTheRingViewByOneTimerPeriod)
{
    // A view ticked by hand with the timer's period is the yardstick.
    RingView reference (processor);
    // One strike on smith 1 raises its hit count, which both the panel's ring view and the
    // reference must pick up on their next tick.
    processor.engine.hitCount[1].fetch_add (1);

    EXPECT_EQ (content->tickCounter, 0u);
    for (int n = 1; n <= 6; ++n)
    {
        tick();
        // 0.025 s is the 25 ms timer period, so after each tick the panel's flash must equal that
        // of a view advanced by hand by exactly that much.
        reference.tick (0.025f);
        EXPECT_EQ (content->tickCounter, (uint32_t) n);
        EXPECT_FLOAT_EQ (content->ringView.getFlash (1), reference.getFlash (1)) << "tick " << n;
        EXPECT_GT (content->ringView.getFlash (1), 0.0f);
    }
    // After six ticks, 150 ms, the flash has begun to fade but is not gone.
    EXPECT_LT (content->ringView.getFlash (1), 1.0f);
    EXPECT_EQ (content->ringView.getLastHitCount (1), processor.engine.hitCount[1].load());
}

TEST_F (BraxelContentTest, TheClockAnimatesAtFortyHertzOnlyWhileSomethingMoves)
{
    // 25 ms while anything moves and 100 ms while standing still; a fresh panel starts at the fast
    // rate.
    EXPECT_EQ (content->clockPeriod(), 25);
    tick();
    EXPECT_EQ (content->clockPeriod(), 100) << "standing still";

    processor.engine.playing.store (true);
    tick();
    EXPECT_EQ (content->clockPeriod(), 25) << "playing";
    processor.engine.playing.store (false);
    tick();
    EXPECT_EQ (content->clockPeriod(), 100);

    // A strike seen while stopped (a host that reports it late) flashes and throws sparks at full rate until they are gone.
    processor.engine.hitCount[0].fetch_add (1);
    tick();
    EXPECT_EQ (content->clockPeriod(), 25);
    // Counts from the tick that saw the strike; the clock must stay at 25 ms for 14 to 40 ticks,
    // that is 0.35 s to 1 s, and the loop stops at 100 ticks in case it never slows.
    int ticks = 1;
    while (content->clockPeriod() == 25 && ticks < 100)
    {
        tick();
        ++ticks;
    }
    EXPECT_EQ (content->clockPeriod(), 100);
    EXPECT_GE (ticks, 14) << "the flash lasts 14 ticks";
    EXPECT_LE (ticks, 40) << "the longest spark lives 0.85 s";
}

TEST_F (BraxelContentTest, PaintsTheBackgroundAndTheGestureLegend)
{
    juce::Image image (juce::Image::RGB, 1180, 800, true, juce::SoftwareImageType());
    {
        juce::Graphics g (image);
        // paint draws only the panel itself, not its children, so these pixels show the background
        // and the legend box alone.
        content->paint (g);
    }
    EXPECT_EQ (image.getPixelAt (8, 400), palette::background);
    EXPECT_EQ (image.getPixelAt (1170, 790), palette::background);
    // Right margin of the legend box, clear of its text and its corners.
    EXPECT_EQ (image.getPixelAt (1147, 650), palette::control);
    EXPECT_EQ (image.getPixelAt (1024, 700), palette::control);

    // The whole tree, children included, in both languages.
    for (const bool english : { false, true })
    {
        ScopedLanguage::set (english);
        build (1180, 800);
        tick (4);
        // Each pass paints into the same image; nothing here is checked beyond the painting
        // completing.
        juce::Graphics g (image);
        content->paintEntireComponent (g, true);
    }
}

//==============================================================================
namespace
{
// A panel whose clock runs only by hand: the real timer would look at the rows
// whenever the test happens to run pending messages.
struct HandClockedContent : public BraxelContent
{
    using BraxelContent::BraxelContent;
    void timerCallback() override {}
    void tick (int n)
    {
        for (int i = 0; i < n; ++i)
            BraxelContent::timerCallback();
    }
};
} // namespace

// Whatever changes the parameters, the rows, the smith panel, the rings and the
// header on screen show it after the next look of the refresh, even when JUCE
// first painted only the parts under the controls that follow their parameters.
TEST_F (BraxelContentTest, TheScreenFollowsKnobsDicePresetsRestoredStatesAndTheHost)
{
    // Moves smith 1's material two of six choices on and its steps one up, wrapping 16 to 1, from
    // another thread joined before returning.
    const auto hostMovesARow = [] (BraxelContent&, BraxelProcessor& p) {
        const auto mat = smithParamId (1, "mat"), steg = smithParamId (1, "steg");
        const auto newMat = (float) (((int) rawValue (p, mat.toRawUTF8()) + 2) % 6);
        const auto newSteg = (float) ((int) rawValue (p, steg.toRawUTF8()) % 16 + 1);
        std::thread audio ([&] {
            setRaw (p, mat.toRawUTF8(), newMat);
            setRaw (p, steg.toRawUTF8(), newSteg);
        });
        audio.join();
    };
    // A roll may, rarely, leave every read-out as it was; roll again until one changes.
    const auto readouts = [] (BraxelProcessor& p) {
        ParamSnapshot snap;
        p.makeSnapshot (snap);
        juce::StringArray texts;
        for (int smith = 0; smith < numSmiths; ++smith)
            texts.add (RingRow::patternText (snap, smith));
        return texts;
    };
    // Rolls at most 20 times, stopping as soon as any smith's pattern text differs from before.
    const auto rollUntilARowChanges = [readouts] (BraxelProcessor& p, DiceButton& dice) {
        const auto was = readouts (p);
        for (int i = 0; i < 20 && readouts (p) == was; ++i)
            dice.onClick();
    };
    const auto allDice = [rollUntilARowChanges] (BraxelContent& c, BraxelProcessor& p) {
        rollUntilARowChanges (p, c.allDice);
    };
    // Picks the preset seven ahead, wrapping: from preset 0 it selects id 8, which is preset 7.
    const auto aPreset = [] (BraxelContent& c, BraxelProcessor& p) {
        c.presetBox.setSelectedId ((p.currentPreset.load() + 7) % numFactoryPresets + 1, juce::sendNotificationSync);
    };

    // As a drag of the smith panel's STEG knob sets it.
    const auto aKnob = [] (BraxelContent& c, BraxelProcessor& p) {
        // Knob 0 of the smith panel is its STEG knob; steps go one up, wrapping 16 to 1.
        const auto steg = smithParamId (c.selectedSmith, "steg");
        c.smedPanel.knobs[0].slider.setValue ((double) ((int) rawValue (p, steg.toRawUTF8()) % 16 + 1),
                                              juce::sendNotificationSync);
    };

    const auto aRestoredState = [] (BraxelContent&, BraxelProcessor& p) {
        BraxelProcessor other;
        // Adding numFactoryPresets keeps the index non-negative when currentPreset is -1: with 36
        // presets that gives 12.
        other.applyPreset ((p.currentPreset.load() + 13 + numFactoryPresets) % numFactoryPresets);
        const auto steg = smithParamId (2, "steg");
        setRaw (other, steg.toRawUTF8(), (float) ((int) rawValue (p, steg.toRawUTF8()) % 16 + 1));
        juce::MemoryBlock state;
        // The state is built in a second processor and loaded into the one under test, as a saved
        // state would be restored.
        other.getStateInformation (state);
        p.setStateInformation (state.getData(), (int) state.getSize());
    };

    struct Case
    {
        const char* name;
        std::function<void (BraxelContent&, BraxelProcessor&)> change;
    };
    const Case cases[] {
        { "the smith's die",
          [rollUntilARowChanges] (BraxelContent& c, BraxelProcessor& p) {
              rollUntilARowChanges (p, c.smedPanel.dice);
          } },
        { "a host moves a row's material and steps on the audio thread", hostMovesARow },
        { "the dice ALLT", allDice },
        { "rapid clicks on ALLT",
          [allDice] (BraxelContent& c, BraxelProcessor& p) {
              for (int i = 0; i < 6; ++i)
                  allDice (c, p);
          } },
        { "a preset", aPreset },
        { "a knob", aKnob },
        { "a restored state", aRestoredState },
        { "the dice, a preset, a knob and the host together",
          [=] (BraxelContent& c, BraxelProcessor& p) {
              allDice (c, p);
              aPreset (c, p);
              aKnob (c, p);
              hostMovesARow (c, p);
          } },
    };

    // English, and a hand-clocked panel instead of the fixture's, which is released first, so no
    // real timer tick lands between the steps below.
    ScopedLanguage::set (true);
    content.reset();
    HandClockedContent panel (processor);
    panel.setBounds (0, 0, 1180, 800);
    HeadlessScreen screen (panel);
    // 100 ms: the rows and the smith panel look again.
    const auto refresh = [&panel] { panel.tick (4); };
    for (const auto& c : cases)
    {
        // Each case starts from a settled screen: refresh, deliver messages, paint what is dirty
        // and keep a copy as the picture before.
        screen.paintAround (refresh);
        runPendingMessages();
        screen.paintDirtyAreas();
        const auto before = screen.image().createCopy();

        c.change (panel, processor);
        runPendingMessages();
        screen.paintAround (refresh); // first what JUCE paints under the boxes and knobs that moved

        // freshImage is the panel painted whole; the incremental picture must match it in every
        // read-out, the smith panel's subtitle and everywhere else.
        const auto fresh = screen.freshImage();
        // The subtitle's rectangle within the smith panel, moved into panel coordinates.
        const auto subtitle = juce::Rectangle<int> (92, 10, 218, 24) + panel.smedPanel.getPosition();
        int readoutsChanged = 0;
        for (const auto& row : panel.rows)
        {
            const auto readout = row->patternArea.toNearestInt() + row->getPosition();
            // A read-out that differs from the picture before counts as changed; at least one
            // must, or the case would have tested nothing.
            readoutsChanged += differingPixels (before, fresh, readout) > 0 ? 1 : 0;
            EXPECT_EQ (differingPixels (screen.image(), fresh, readout, 1), 0)
                << c.name << ", " << row->smithButton.getButtonText();
        }
        ASSERT_GT (readoutsChanged, 0) << c.name << ": some read-out must change";
        EXPECT_EQ (differingPixels (screen.image(), fresh, subtitle, 1), 0) << c.name << ": the smith panel's subtitle";
        EXPECT_EQ (screen.pixelsOffTheFreshPicture(), 0) << c.name << ": anywhere";
    }
}
