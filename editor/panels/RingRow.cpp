/*
 * Builds one smith's row: a toggle and two combo boxes tied to that smith's parameters by
 * attachments, plus a painted read-out of the ring's pattern and the last note it struck. paint
 * and refresh share a RefreshRecord of Picture. paint reports the picture it drew, and refresh
 * repaints the whole row when the picture has changed or a paint drew something else. current()
 * builds that picture from a fresh parameter snapshot and the engine's atomic last note. A click
 * on the row's surface or on its toggle reports the smith through onSelect.
 */
#include "editor/panels/RingRow.h"

#include "editor/look/Fonts.h"
#include "editor/look/Palette.h"
#include "editor/texts/Texts.h"
#include "engine/BraxelProcessor.h"
#include "engine/params/ChoiceLists.h"
#include "engine/sequencer/NoteChoice.h"
#include "engine/params/ParameterIds.h"

namespace
{
void fillBox (juce::ComboBox& box, const juce::StringArray& items, juce::Colour arrow)
{
    // Item IDs start at 1 because a ComboBox uses ID 0 to mean nothing selected.
    box.addItemList (items, 1);
    box.setColour (juce::ComboBox::arrowColourId, arrow);
}
} // namespace

RingRow::RingRow (BraxelProcessor& processorToUse, int32_t smith)
    : processor (processorToUse), index (juce::jlimit (0, numSmiths - 1, smith))
{
    jassert (smith == index);
    auto& state = processor.parameters;

    smithButton.setButtonText (tr ("SMED ") + juce::String (index + 1));
    smithButton.setClickingTogglesState (true);
    // A toggled-on button is filled in the smith's own colour.
    smithButton.setColour (juce::TextButton::buttonOnColourId, smithColour (index));
    // Bound before the attachment exists, so a flip of "on" by a preset or the
    // host selects the smith too; at construction onSelect is still empty.
    smithButton.onClick = [this] {
        if (onSelect)
            onSelect (index);
    };
    onAttachment = std::make_unique<juce::AudioProcessorValueTreeState::ButtonAttachment> (
        state, smithParamId (index, "on"), smithButton);
    addAndMakeVisible (smithButton);

    fillBox (materialBox, materialNames(), smithColour (index));
    fillBox (hammerBox, hammerNames(), smithColour (index));
    materialAttachment = std::make_unique<juce::AudioProcessorValueTreeState::ComboBoxAttachment> (
        state, smithParamId (index, "mat"), materialBox);
    hammerAttachment = std::make_unique<juce::AudioProcessorValueTreeState::ComboBoxAttachment> (
        state, smithParamId (index, "ham"), hammerBox);

    // Set after the attachments have chosen the current items: a new row's boxes
    // get their tooltips with the first change of selection.
    materialBox.onChange = [this] {
        // The tooltip is the translated description at the same position as the newly selected
        // item.
        materialBox.setTooltip (tr (anvilDescriptions()[materialBox.getSelectedItemIndex()]));
    };
    hammerBox.onChange = [this] {
        hammerBox.setTooltip (tr (hammerDescriptions()[hammerBox.getSelectedItemIndex()]));
    };
    addAndMakeVisible (materialBox);
    addAndMakeVisible (hammerBox);
}

RingRow::~RingRow() = default;

void RingRow::mouseDown (const juce::MouseEvent&)
{
    if (onSelect)
        onSelect (index);
}

void RingRow::paint (juce::Graphics& g)
{
    const auto w = static_cast<float> (getWidth());
    const auto h = static_cast<float> (getHeight());
    // The picture is taken once and used both for the record and for drawing, so what is recorded
    // is exactly what gets drawn.
    const auto shown = current();
    record.painted (shown);

    g.setColour (shown.selected ? palette::control : palette::panel);
    g.fillRoundedRectangle (0.0f, 0.0f, w, h, 5.0f);
    g.setColour (shown.selected ? smithColour (index) : palette::panelOutline);
    g.drawRoundedRectangle (0.5f, 0.5f, juce::jmax (w - 1.0f, 0.0f), juce::jmax (h - 1.0f, 0.0f), 5.0f, 1.0f);

    auto readoutArea = patternArea;
    // 44 pixels on the right are kept free for the note name, and the width is clamped to zero in
    // a narrow row.
    readoutArea.setWidth (juce::jmax (patternArea.getWidth() - 44.0f, 0.0f));
    g.setColour (palette::dimText);
    g.setFont (boldFont (11.0f));
    g.drawText (shown.pattern, readoutArea, juce::Justification::centredLeft, true);

    g.setColour (shown.on ? palette::text : palette::dimText);
    g.setFont (boldFont (13.0f));
    g.drawText (noteText (shown.note), patternArea, juce::Justification::centredRight, true);
}

RingRow::Picture RingRow::current() const
{
    ParamSnapshot snap;
    processor.makeSnapshot (snap);
    Picture now;
    now.pattern = patternText (snap, index);
    // A relaxed load is enough here, because the note is only shown and is not ordered against any
    // other data.
    now.note = processor.engine.lastNote[static_cast<size_t> (index)].load (std::memory_order_relaxed);
    now.on = snap.smiths[static_cast<size_t> (index)].on;
    // Selection is part of the picture, so a change of selection alone makes refresh repaint.
    now.selected = selected;
    return now;
}

void RingRow::refresh()
{
    if (record.needsRepaint (current()))
        repaint();
}

void RingRow::resized()
{
    // 6-pixel side margins and 5-pixel top and bottom margins. Example: at width 400 the inner
    // width is 388, and after 78+6+112+6+92+10 = 304 pixels the pattern area is 84 wide, of which
    // the read-out gets 40.
    juce::Rectangle<int> inner (6, 5, juce::jmax (getWidth() - 12, 0), juce::jmax (getHeight() - 10, 0));
    smithButton.setBounds (inner.removeFromLeft (78));
    inner.removeFromLeft (6);
    materialBox.setBounds (inner.removeFromLeft (112));
    inner.removeFromLeft (6);
    hammerBox.setBounds (inner.removeFromLeft (92));
    inner.removeFromLeft (10);
    patternArea = inner.toFloat();
}

juce::String RingRow::patternText (const ParamSnapshot& snap, int32_t smith)
{
    // Clamped again because this static function can be called with any smith.
    const auto& s = snap.smiths[static_cast<size_t> (juce::jlimit (0, numSmiths - 1, smith))];
    // The rate names read the same in both languages, but the whole line still goes through tr.
    return tr (juce::String (adjustedHits (s, snap.hammare)) + "/" + juce::String (s.steg) + "  "
               + rateNames()[s.takt]);
}

juce::String RingRow::noteText (int32_t midiNote)
{
    // Any note of zero or below reads as not yet struck.
    if (midiNote <= 0)
        return "-";
    // Example: 60 gives index 60 % 12 = 0 and octave 60 / 12 - 2 = 3; 61 gives index 1 and octave
    // 3.
    return rootNames()[midiNote % 12] + juce::String (midiNote / 12 - 2);
}
