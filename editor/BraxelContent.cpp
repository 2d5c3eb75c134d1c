/*
 * Builds, lays out and paints the editor's whole surface: the ring view, four ring rows, the smith
 * panel, the header controls, the preset menu and two sections of knobs and choice boxes bound to
 * parameters. Static spec tables pair each knob or box with a parameter ID, caption and tooltip,
 * and the constructor walks them by index, so table order, member order and attachment slot must
 * stay aligned. One timer advances the ring animation, refreshes the rows and panel about every
 * 100 ms and keeps the preset box in step with the processor's current preset. resized fills the
 * section rectangles that later layout steps and paint read.
 */
#include "editor/BraxelContent.h"

#include "editor/dice/ParameterWrites.h"
#include "editor/look/Palette.h"
#include "editor/texts/Texts.h"
#include "engine/BraxelProcessor.h"
#include "engine/params/ChoiceLists.h"
#include "engine/state/FactoryPresets.h"
#include "engine/Utf8.h"

namespace
{
// A parameter-bound knob of the global sections; a transparent fill keeps the
// look-and-feel's own colour.
struct KnobSpec
{
    const char* parameterId;
    const char* label;
    // setUpKnob only tests for zero alpha, so any fully transparent colour, not just defaultFill,
    // leaves the look-and-feel's colour in place.
    juce::Colour fill;
    const char* tooltip;
};

const juce::Colour defaultFill = juce::Colours::transparentBlack;

// Spec k goes to smedjanKnobs[k], which layoutForge places left to right, so this order is also
// the on-screen order.
const std::array<KnobSpec, 7>& smedjanKnobSpecs()
{
    static const std::array<KnobSpec, 7> specs { {
        { "dejavu", "DÉJÀ VU", palette::amber,
          "Låser tonslingorna. 100 % = samma melodi varje period, lägre = toner byts ut här och där" },
        { "kaos", "KAOS", palette::amber, "Slag faller bort, toner hoppar en oktav, anslagen lever" },
        { "sympati", "SYMPATI", defaultFill, "De andra städen ringer svagt med, som strängarna på en sitar" },
        { "gnistor", "GNISTOR", defaultFill, "Hårda slag sprutar metallgnistor i stereo" },
        { "hardning", "HÄRDNING", defaultFill, "Metallen doppas i vatten efter varje slag: klangen kvävs och fräser" },
        { "rost", "ROST", defaultFill, "Rost och ärg: lite ostämt, dovare, kortare" },
        { "sub", "SUB", defaultFill, "Ren sub-bas som följer smed 1" },
    } };
    return specs;
}

// Applied by index to the constructor's local array { hammareKnob, glodKnob, ekoKnob, rumKnob };
// reordering one list without the other binds knobs to the wrong parameters.
const std::array<KnobSpec, 4>& assjanKnobSpecs()
{
    static const std::array<KnobSpec, 4> specs { {
        { "hammare", "HAMMARE", palette::steel,
          "Tätare och hårdare: fler slag, hårdare hammare, mer gnistor. Mitten = som ringarna står" },
        { "glod", "GLÖD", palette::accent,
          "Metallen hettas upp: längre och ljusare klang, och ässjan mättar ljudet" },
        { "eko", "EKO", palette::amber, "Dub-eko som studsar mellan höger och vänster och mörknar" },
        { "rum", "RUM", palette::amber, "Smedjans rum" },
    } };
    return specs;
}

void setUpKnob (Knob& knob, juce::AudioProcessorValueTreeState& state, const KnobSpec& spec)
{
    // The caption is stored as given, while the tooltip below is translated once, here, so it
    // keeps the language that was active when the panel was built.
    knob.attach (state, spec.parameterId, utf8 (spec.label));
    if (! spec.fill.isTransparent())
        knob.slider.setColour (juce::Slider::rotarySliderFillColourId, spec.fill);
    knob.slider.setTooltip (tr (utf8 (spec.tooltip)));
}

// Has the same signature as the shared choice-list functions so it fits ChoiceSpec::items; its
// four names become item ids 1 to 4.
const juce::StringArray& spelNames()
{
    static const juce::StringArray names { "Smed 1", "Smed 2", "Smed 3", "Smed 4" };
    return names;
}

// A parameter-bound choice box: its items are the parameter's own choice list.
struct ChoiceSpec
{
    // A pointer to member, so one table can name which box of the panel to fill; setupChoice
    // applies it with this->*.
    juce::ComboBox BraxelContent::* box;
    const char* parameterId;
    // Called at set-up time, so the list is fetched only when the box is built.
    const juce::StringArray& (*items)();
    const char* tooltip;
};

// In the order the boxes are set up; the attachment slots follow the same order.
const std::array<ChoiceSpec, 7>& choiceSpecs()
{
    // Entry k also fills choiceAttachments[k], so a new entry needs a matching slot in the
    // header's array of seven.
    static const std::array<ChoiceSpec, 7> specs { {
        { &BraxelContent::skalaBox, "skala", scaleNames, "Skalan alla smeder spelar i. Tonerna kan aldrig hamna fel" },
        { &BraxelContent::grundBox, "grund", rootNames, "Grundton" },
        { &BraxelContent::ackordBox, "ackord", chordNames, "Ackordet i ACKORD-städet: varje slag blir en dub-stab" },
        { &BraxelContent::ettanBox, "ettan", ettanNames,
          "Var N:e takt samlas alla ringar och slingor på ettan. Hur skevt det än går landar det där" },
        { &BraxelContent::keysBox, "keys", keyModeNames,
          "Klaviaturen: TRANSPONERA flyttar smedjan (flera tangenter = ackordet), SPELA spelar en smed direkt" },
        { &BraxelContent::spelBox, "spel", spelNames, "Vilken smed klaviaturen spelar i läget SPELA" },
        { &BraxelContent::ekotidBox, "ekotid", echoTimeNames, "Ekots längd, synkat till tempot" },
    } };
    return specs;
}

// The six boxes of the SMEDJAN section; the echo time box comes last, after the ÄSSJAN knobs.
constexpr size_t smedjanChoices = 6;

// A pick normally reaches onChange on the next message; allow it this many
// ticks before the sync takes the box back.
constexpr int maxPickWaitTicks = 4;
} // namespace

// Child order matters here: the preset menu is filled before its onChange is hooked, and the panel
// ends by selecting smith 0 and starting the fast timer, so the first tick animates.
BraxelContent::BraxelContent (BraxelProcessor& processorToShow)
    : processor (processorToShow),
      ringView (processorToShow),
      smedPanel (processorToShow),
      allDice (tr ("Slumpa en helt ny smedja"), "ALLT"),
      loopDice (tr ("Nya tonslingor, samma rytmer och ljud"), "NY SLINGA"),
      midiDrag (processorToShow)
{
    auto& state = processor.parameters;

    addAndMakeVisible (ringView);
    // Ring clicks go through selectSmith, so the ring view, the rows and the panel change
    // together.
    ringView.onSelect = [this] (int index) { selectSmith (index); };

    for (int32_t i = 0; i < numSmiths; ++i)
    {
        auto& row = rows[(size_t) i];
        // Each row is made with its own smith index and reports clicks back with that index.
        row = std::make_unique<RingRow> (processor, i);
        row->onSelect = [this] (int index) { selectSmith (index); };
        addAndMakeVisible (*row);
    }

    addAndMakeVisible (smedPanel);

    // Filled before onChange exists, so building the menu applies nothing.
    fillPresetMenu();
    presetBox.onChange = [this] { presetChosen(); };
    // Shown whenever id 0 is selected, which is what syncPresetBox selects when the processor
    // names no preset.
    presetBox.setTextWhenNothingSelected (tr (utf8 ("Eget läge")));
    addAndMakeVisible (presetBox);

    allDice.onClick = [this] { rollWholeForge(); };
    loopDice.onClick = [this] { rollNewLoop(); };
    addAndMakeVisible (allDice);
    addAndMakeVisible (loopDice);

    hardaButton.setButtonText (tr (utf8 ("HÄRDA")));
    hardaButton.setClickingTogglesState (true);
    hardaButton.setTooltip (tr (utf8 ("Fryser tonslingorna som de låter nu: inget DÉJÀ VU-byte och inget kaos. "
                                      "Skruva på GLÖD utan att melodierna ändras")));
    // The attachment lives in a member so the binding of harda to the toggle state lasts as long
    // as the panel.
    hardaAttachment = std::make_unique<juce::AudioProcessorValueTreeState::ButtonAttachment> (state, "harda", hardaButton);
    addAndMakeVisible (hardaButton);
    addAndMakeVisible (midiDrag);

    volymKnob.attach (state, "volym", "VOLYM");
    addAndMakeVisible (volymKnob);

    // Indices 0 to 5, the SMEDJAN boxes; index 6 is set up after the ÄSSJAN knobs.
    for (size_t k = 0; k < smedjanChoices; ++k)
        setupChoice (k);
    for (size_t k = 0; k < smedjanKnobs.size(); ++k)
    {
        setUpKnob (smedjanKnobs[k], state, smedjanKnobSpecs()[k]);
        addAndMakeVisible (smedjanKnobs[k]);
    }

    // Pointers to the named members let the ÄSSJAN spec table be applied in one loop.
    const std::array<Knob*, 4> assjanKnobs { &hammareKnob, &glodKnob, &ekoKnob, &rumKnob };
    for (size_t k = 0; k < assjanKnobs.size(); ++k)
        setUpKnob (*assjanKnobs[k], state, assjanKnobSpecs()[k]);
    for (auto* knob : assjanKnobs)
        addAndMakeVisible (*knob);

    // smedjanChoices is 6, the last table index: the echo time box is added as a child after the
    // ÄSSJAN knobs.
    setupChoice (smedjanChoices);

    aboutOverlay = std::make_unique<AboutOverlay> ("BRAXEL", tr ("euklidisk smedja"));
    // Added hidden; mouseDown on the title area shows it.
    addChildComponent (*aboutOverlay);

    selectSmith (0);
    startTimer (animationPeriodMs);
}

BraxelContent::~BraxelContent() = default;

void BraxelContent::setupChoiceBox (juce::ComboBox& box, const juce::StringArray& items, const juce::String& parameterId,
                                    std::unique_ptr<ComboAttachment>& slot, const juce::String& tooltip)
{
    // Item ids start at 1, so id 0 stays free for "nothing selected". The list must be in place
    // before the attachment is made, because the attachment selects items by position.
    box.addItemList (items, 1);
    slot = std::make_unique<ComboAttachment> (processor.parameters, parameterId, box);
    box.setTooltip (tr (tooltip));
    addAndMakeVisible (box);
}

void BraxelContent::setupChoice (size_t k)
{
    const auto& spec = choiceSpecs()[k];
    setupChoiceBox (this->*spec.box, spec.items(), spec.parameterId, choiceAttachments[k], utf8 (spec.tooltip));
}

void BraxelContent::fillPresetMenu()
{
    // Cleared without notification, so a rebuild never looks like a user pick.
    presetBox.clear (juce::dontSendNotification);
    const auto& presets = factoryPresets();

    // Items appear under headings in the order of presetCategories(); a preset whose category is
    // not in that list, or whose name is empty, never shows up. Each item's id is its preset index
    // plus 1 (preset 0 becomes id 1), which presetChosen undoes with id - 1.
    for (const auto& category : presetCategories())
    {
        if (category.isEmpty())
            continue;
        // Headings stay Swedish in both languages; only the names are translated.
        presetBox.addSectionHeading (category);

        // Every preset is scanned once per category.
        for (size_t i = 0; i < presets.size(); ++i)
        {
            const auto& preset = presets[i];
            const auto name = utf8 (preset.name);
            if (utf8 (preset.category) == category && name.isNotEmpty())
                presetBox.addItem (tr (name), (int) i + 1);
        }
    }
}

void BraxelContent::presetChosen()
{
    // id 0 (no item) only records the state; nothing is applied.
    const auto id = presetBox.getSelectedId();
    // The box only reports real changes, so a notice for the id already
    // shown is one that the sync overtook; applying it again would throw
    // away the user's edits of that preset.
    if (id == presetIdShown)
        return;
    presetIdShown = id;
    // The pick is settled, so the sync's wait count starts over.
    pickWaitTicks = 0;
    if (id >= 1)
        processor.applyPreset (id - 1);
}

void BraxelContent::syncPresetBox()
{
    const auto current = processor.currentPreset.load();
    // Maps the processor's index to a box id: preset 3 becomes id 4, while -1 or any index out of
    // range becomes 0, the "Eget läge" text.
    const auto wanted = current >= 0 && current < numFactoryPresets ? current + 1 : 0;
    const auto shown = presetBox.getSelectedId();

    // A box showing something other than presetIdShown holds a pick whose notice is still pending.
    // The counter only grows on such ticks; ticks 1 to 4 return here, and the fifth falls through
    // and takes the box back.
    if (shown != presetIdShown && ++pickWaitTicks <= maxPickWaitTicks)
        return;

    pickWaitTicks = 0;
    // The id is recorded before the box is set, and the set sends no notification, so presetChosen
    // does not run and re-apply it.
    presetIdShown = wanted;
    if (shown != wanted)
        presetBox.setSelectedId (wanted, juce::dontSendNotification);
}

void BraxelContent::rollWholeForge()
{
    allDice.roll();
    auto& state = processor.parameters;
    // The current values go to the randomiser together with a fresh seed, and the same snapshot
    // goes to writeChangedValues together with the result.
    const auto before = readRawValues (state);
    writeChangedValues (state, before, Randomiser::wholeForge (before, drawDiceSeed()));
    // The menu must not go on naming a preset whose values are gone.
    processor.currentPreset.store (-1);
}

void BraxelContent::rollNewLoop()
{
    loopDice.roll();
    auto& state = processor.parameters;
    const auto before = readRawValues (state);
    // currentPreset is left alone here, so the menu keeps naming the preset whose rhythms and
    // sounds remain.
    writeChangedValues (state, before, Randomiser::newLoop (before, drawDiceSeed()));
}

// No range check: an index outside 0 to 3 leaves every row unselected and is still passed to the
// ring view and panel.
void BraxelContent::selectSmith (int32_t index)
{
    selectedSmith = index;
    ringView.selected = index;

    for (size_t k = 0; k < rows.size(); ++k)
    {
        rows[k]->selected = (int32_t) k == index;
        rows[k]->repaint();
    }

    smedPanel.setSmith (index);
}

void BraxelContent::timerCallback()
{
    // The nominal interval of the running timer, not measured time; the row clock below adds it
    // up.
    const auto sinceLastTick = getTimerInterval();
    ringView.tick (0.025f);

    // About every 100 ms the rows and the smith panel look again, and repaint
    // only if their picture would change.
    ++tickCounter;
    // At the 25 ms period four ticks reach 100 ms; at the 100 ms idle period every tick refreshes.
    msSinceRowsLooked += sinceLastTick;
    if (msSinceRowsLooked >= rowsPeriodMs)
    {
        msSinceRowsLooked = 0;
        for (auto& row : rows)
            row->refresh();
        smedPanel.refresh();
    }

    // Runs every tick, so the pick wait in syncPresetBox counts ticks, not milliseconds.
    syncPresetBox();

    // Every wake-up of an idle window costs; while nothing moves the clock
    // only needs to notice the next change, not animate.
    const auto period = ringView.isAnimating() ? animationPeriodMs : idlePeriodMs;
    // startTimer restarts the countdown, so it is called only when the period actually changes.
    if (period != sinceLastTick)
        startTimer (period);
}

void BraxelContent::mouseDown (const juce::MouseEvent& e)
{
    // titleArea is set in layoutHeader.
    if (titleArea.contains (e.x, e.y))
    {
        aboutOverlay->setVisible (true);
        // Raised above its siblings without taking keyboard focus.
        aboutOverlay->toFront (false);
    }
}

namespace
{
// Slices that never take more than is left, nor less than nothing.
juce::Rectangle<int> takeLeft (juce::Rectangle<int>& r, int n) { return r.removeFromLeft (juce::jlimit (0, r.getWidth(), n)); }
juce::Rectangle<int> takeRight (juce::Rectangle<int>& r, int n) { return r.removeFromRight (juce::jlimit (0, r.getWidth(), n)); }
juce::Rectangle<int> takeTop (juce::Rectangle<int>& r, int n) { return r.removeFromTop (juce::jlimit (0, r.getHeight(), n)); }

juce::Rectangle<int> reduced (juce::Rectangle<int> r, int a, int b)
{
    // Width and height bottom out at 0 while x and y still shift: a 30-wide rectangle reduced by
    // 18 keeps an x of +18 and gets a width of 0.
    return { r.getX() + a, r.getY() + b, juce::jmax (r.getWidth() - 2 * a, 0), juce::jmax (r.getHeight() - 2 * b, 0) };
}

// Three boxes side by side: two of width c, the third gets what is left.
void placeBoxRow (juce::Rectangle<int> row, int c, juce::ComboBox& a, juce::ComboBox& b, juce::ComboBox& last)
{
    // With c = (iw - 16) / 3 the two 8 px gaps use the 16, and the last box takes the rounding
    // remainder: with iw = 300, c = 94 and the last box is 96 wide.
    a.setBounds (takeLeft (row, c));
    takeLeft (row, 8);
    b.setBounds (takeLeft (row, c));
    takeLeft (row, 8);
    last.setBounds (row);
}

constexpr int headerHeight = 60;
constexpr int titleWidth = 320;
} // namespace

void BraxelContent::resized()
{
    // Order matters: layoutBody fills smedjanSection and assjanSection, which layoutForge and
    // layoutHearth then read.
    layoutHeader();
    layoutBody();
    layoutForge();
    layoutHearth();
    aboutOverlay->setBounds (getLocalBounds());
}

// The title's place, the volume knob in the corner and the strip of header controls filled from the right.
void BraxelContent::layoutHeader()
{
    const auto w = getWidth();
    const auto h = getHeight();

    titleArea = { 18, 8, 300, 44 };

    // At a width of 1180 the volume knob sits at x = 1100 and is 74 wide and 58 tall; on narrow
    // windows both sizes clamp at 0.
    const auto m = juce::jmin (w, 86);
    volymKnob.setBounds (w - m + 6, 2, juce::jmax (m - 12, 0), juce::jmax (juce::jmin (h, 62) - 4, 0));

    // At 1180 x 800 the strip is 1144 x 34 at (18, 13). After the 320 px title and 82 px for the
    // volume corner, the controls are taken from the right, so on a narrow window the preset box,
    // taken last, shrinks first.
    auto strip = reduced ({ 0, 0, w, juce::jmin (h, headerHeight) }, 18, 13);
    takeLeft (strip, titleWidth);
    takeRight (strip, 82);
    midiDrag.setBounds (takeRight (strip, 100));
    takeRight (strip, 8);
    hardaButton.setBounds (takeRight (strip, 74));
    takeRight (strip, 8);
    loopDice.setBounds (takeRight (strip, 110));
    takeRight (strip, 6);
    allDice.setBounds (takeRight (strip, 82));
    takeRight (strip, 10);
    presetBox.setBounds (takeRight (strip, 150));
}

// Two columns: the rings over the four rows on the left; the smith panel and the two section boxes on the right.
void BraxelContent::layoutBody()
{
    const auto w = getWidth();
    const auto h = getHeight();
    const auto h0 = juce::jmin (h, headerHeight);

    juce::Rectangle<int> body { 16, h0, juce::jmax (w - 32, 0), juce::jmax (h - h0 - 12, 0) };
    // At 1180 x 800 the body is 1148 x 728 at (16, 60): a left column 560 wide, a 14 px gap, and a
    // right column 574 wide.
    auto left = takeLeft (body, 560);
    takeLeft (body, 14);
    auto right = body;

    ringSection = takeTop (left, 560);
    ringView.setBounds (reduced (ringSection, 4, 4));
    takeTop (left, 8);
    // The 12 covers the three gaps between rows. At full size, 160 px remain, so each row is 37 px
    // tall, and the gap after the last row is clamped to 0.
    const auto rowHeight = (left.getHeight() - 12) / 4;
    for (auto& row : rows)
    {
        row->setBounds (takeTop (left, rowHeight));
        takeTop (left, 4);
    }

    smedPanel.setBounds (takeTop (right, 262));
    takeTop (right, 10);
    smedjanSection = takeTop (right, 236);
    takeTop (right, 10);
    // At full size the right column gives 262 px to the panel, 236 to SMEDJAN and the remaining
    // 210 to ÄSSJAN.
    assjanSection = right;
}

// SMEDJAN: two rows of three choice boxes over seven knobs.
void BraxelContent::layoutForge()
{
    const auto s = smedjanSection;
    const auto iw = juce::jmax (s.getWidth() - 24, 0);
    // For a 574 x 236 section, inner is 550 x 190, starting 36 px below the section's top.
    const auto ih = juce::jmax (juce::jmax (s.getHeight() - 20, 0) - 26, 0);
    juce::Rectangle<int> inner { s.getX() + 12, s.getY() + 36, iw, ih };
    // Three boxes and two 8 px gaps; 550 wide gives c = 178.
    const auto c = (iw - 16) / 3;

    placeBoxRow (takeTop (inner, 26), c, skalaBox, grundBox, ackordBox);
    takeTop (inner, 8);
    placeBoxRow (takeTop (inner, 26), c, ettanBox, keysBox, spelBox);
    takeTop (inner, 8);

    // At 550 px each knob is 78 wide and 122 tall, and the 4 px left over stay empty at the right.
    const auto knobWidth = iw / 7;
    for (auto& knob : smedjanKnobs)
        knob.setBounds (takeLeft (inner, knobWidth));
}

// ÄSSJAN: HAMMARE and GLÖD, the echo time over EKO, RUM, then the MIDI-gesture legend.
void BraxelContent::layoutHearth()
{
    const auto a = assjanSection;
    const auto iy = a.getY() + 32;
    // For a 574 x 210 section, ih = 168 and inner is 550 wide.
    const auto ih = juce::jmax (juce::jmax (a.getHeight() - 20, 0) - 22, 0);
    juce::Rectangle<int> inner { a.getX() + 12, iy, juce::jmax (a.getWidth() - 24, 0), ih };

    hammareKnob.setBounds (takeLeft (inner, 116));
    glodKnob.setBounds (takeLeft (inner, 116));
    takeLeft (inner, 8);

    const auto echo = takeLeft (inner, 86);
    // t never exceeds ih, so the EKO knob's height ih - t cannot go negative.
    const auto t = juce::jmin (ih, 26);
    ekotidBox.setBounds (echo.getX() + 4, iy, juce::jmax (echo.getWidth() - 8, 0), t);
    ekoKnob.setBounds (echo.getX(), iy + t, echo.getWidth(), ih - t);

    const auto rum = takeLeft (inner, 86);
    // Shifted 26 px down so that RUM lines up with EKO under the echo time box.
    rumKnob.setBounds (rum.getX(), iy + 26, rum.getWidth(), juce::jmax (ih - 26, 0));

    takeLeft (inner, 8);
    // At full size the legend gets 550 - 232 - 8 - 172 - 8 = 130 px of width and is 104 px tall.
    gestureBox = { inner.getX(), iy + 4, inner.getWidth(), juce::jmin (ih, 104) };
}

void BraxelContent::paint (juce::Graphics& g)
{
    g.fillAll (palette::background);

    const auto w36 = juce::jmax (getWidth() - 36, 0);
    const auto tw = juce::jmin (w36, 150);
    // At full height hh is 44, the same as titleArea's height; the title's 150 px box starts at
    // (18, 8).
    const auto hh = juce::jmax (juce::jmin (getHeight(), headerHeight) - 16, 0);

    g.setColour (palette::accent);
    g.setFont (juce::Font (juce::FontOptions ({}, "Bold", 40.0f).withHorizontalScale (0.82f)));
    g.drawText (tr ("BRAXEL"), juce::Rectangle<int> (18, 8, tw, hh).toFloat(), juce::Justification::centredLeft, true);

    g.setColour (palette::dimText);
    g.setFont (juce::Font (juce::FontOptions ({}, 10.0f, juce::Font::plain)));
    // The subtitle sits just right of the title box, in the lower half of the header line: at
    // (168, 30), 22 px tall.
    juce::Rectangle<int> subtitle { 18 + tw, 8 + hh / 2, juce::jmin (w36 - tw, 160), hh - hh / 2 };
    g.drawText (tr ("euklidisk smedja"), subtitle.toFloat(), juce::Justification::topLeft, true);

    drawSection (g, ringSection, {}, {});
    drawSection (g, smedjanSection, "SMEDJAN", "skala, minne och metall");
    drawSection (g, assjanSection, utf8 ("ÄSSJAN"), "makron och rum");

    // A narrow window can leave the legend with no area; nothing is drawn then.
    if (gestureBox.getWidth() < 1 || gestureBox.getHeight() < 1)
        return;

    g.setColour (palette::control);
    g.fillRoundedRectangle (gestureBox.toFloat(), 5.0f);

    // At 104 px the inset leaves 88 px of height: 16 for the heading and 15 per line, so the fifth
    // line gets the remaining 12.
    auto text = reduced (gestureBox, 10, 8);
    g.setColour (palette::text);
    g.setFont (juce::Font (juce::FontOptions ({}, 11.0f, juce::Font::bold)));
    g.drawText (tr ("MIDI-GESTER"), takeTop (text, 16).toFloat(), juce::Justification::centredLeft, true);

    // Built once; each line passes through tr, so it can still be translated.
    static const std::array<const char*, 5> lines { "C0  SLÄCK", "C#0 STORM", "D0  ÄSSJAN", "D#0 HÄRDNING", "C2+ klaviatur" };
    g.setColour (palette::dimText);
    g.setFont (juce::Font (juce::FontOptions ({}, 10.5f, juce::Font::plain)));
    for (const auto* line : lines)
        g.drawText (tr (utf8 (line)), takeTop (text, 15).toFloat(), juce::Justification::centredLeft, true);
}
