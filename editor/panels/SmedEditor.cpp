/*
 * Shows and edits one smith at a time. The constructor builds the two boxes, the thirteen knobs
 * and the die, sets the knobs' tooltips from knobTable, and binds everything to smith 0 through
 * setSmith. setSmith attaches each control to the parameter whose id is built from the smith index
 * and a suffix, and tints it in that smith's colour. paint() stores the title picture it drew
 * (smith, material, hammer) in the record, and refresh() compares a fresh snapshot's picture
 * against that record, so the panel repaints only when its title line would read differently.
 */
#include "editor/panels/SmedEditor.h"

#include "editor/dice/ParameterWrites.h"
#include "editor/look/Fonts.h"
#include "editor/look/Palette.h"
#include "editor/texts/Texts.h"
#include "engine/BraxelProcessor.h"
#include "engine/params/ChoiceLists.h"
#include "engine/params/ParameterIds.h"
#include "engine/Utf8.h"

namespace
{
// One knob's untranslated label, the suffix that smithParamId appends to the smith's id, and its
// tooltip. Both texts pass through utf8() and tr() before they are shown.
struct KnobRow
{
    const char* label;   // UTF-8, untranslated
    const char* suffix;
    const char* tooltip; // UTF-8, untranslated
};

// Index k describes knobs[k]. The order decides both the tooltip text and the knob's place in
// resized().
constexpr KnobRow knobTable[SmedEditor::numKnobs] {
    { "STEG", "steg",
      "Hur många steg ringen har (1-16)" },
    { "SLAG", "slag",
      "Hur många av stegen som slås. Sprids jämnt: euklidiskt" },
    { "VRID", "vrid",
      "Vrider mönstret ett steg i taget" },
    { "TONER", "toner",
      "Hur lång tonslingan är. Annan längd än slagen: tonerna glider isär och möts på ettan" },
    { "OMFÅNG", "omf",
      "Hur många skalsteg slingan får använda" },
    { "OKTAV", "okt",
      "Oktav upp eller ner" },
    { "KLANG", "klang",
      "Hur länge metallen ringer" },
    { "LJUS", "ljus",
      "Mörk eller ljus klang" },
    { "STUDS", "studs",
      "Hammaren studsar på städet: allt tätare, allt svagare" },
    { "KEDJA", "kedja",
      "Slaget studsar vidare till nästa smed" },
    { "GLID", "glid",
      "Tonerna glider in i varandra" },
    { "PAN", "pan",
      "Vänster eller höger" },
    { "NIVÅ", "niva",
      "Smedens volym" },
};

// Knobs 0..5 go on the top row and the other seven on the bottom row. Example: with an inner width
// of 700, top knobs are 700/6 = 116 px wide and bottom knobs 700/7 = 100 px.
constexpr int firstRowKnobs = 6;
} // namespace

SmedEditor::SmedEditor (BraxelProcessor& processorToUse)
    : dice (tr (utf8 ("Slumpa den här smeden")), juce::String()), processor (processorToUse)
{
    // Item ids start at 1, because JUCE uses 0 for no selection. A ComboBoxAttachment maps choice
    // index n to id n + 1.
    rateBox.addItemList (rateNames(), 1);
    teamBox.addItemList (teamNames(), 1);
    rateBox.setTooltip (tr (utf8 ("Hur fort smeden slår")));
    teamBox.setTooltip (tr (utf8 ("Smeder i samma lag turas om att slå, som två smeder vid samma städ")));

    addAndMakeVisible (rateBox);
    addAndMakeVisible (teamBox);
    for (auto& knob : knobs)
        addAndMakeVisible (knob);

    dice.onClick = [this] { rollSmith(); };
    addAndMakeVisible (dice);

    for (size_t k = 0; k < knobs.size(); ++k)
        knobs[k].slider.setTooltip (tr (utf8 (knobTable[k].tooltip)));

    // Until this call the knobs and boxes have no parameter binding.
    setSmith (0);
}

SmedEditor::~SmedEditor() = default;

void SmedEditor::setSmith (int32_t i)
{
    jassert (i >= 0 && i < numSmiths);
    // The jassert only checks in debug builds. In release builds the index is clamped instead, so
    // 7 becomes 3 and -1 becomes 0.
    smithIndex = juce::jlimit (0, numSmiths - 1, i);
    const auto colour = smithColour (smithIndex);
    auto& state = processor.parameters;

    for (size_t k = 0; k < knobs.size(); ++k)
    {
        knobs[k].attach (state, smithParamId (smithIndex, knobTable[k].suffix), tr (utf8 (knobTable[k].label)));
        knobs[k].slider.setColour (juce::Slider::rotarySliderFillColourId, colour);
    }

    // The old bindings go before the new ones are made, so moving the boxes to
    // the new smith's values cannot write into the old smith's parameters.
    rateAttachment.reset();
    teamAttachment.reset();
    // A fresh attachment moves its box to the parameter's current value. This is why the old
    // attachments are reset first.
    rateAttachment = std::make_unique<juce::AudioProcessorValueTreeState::ComboBoxAttachment> (
        state, smithParamId (smithIndex, "takt"), rateBox);
    teamAttachment = std::make_unique<juce::AudioProcessorValueTreeState::ComboBoxAttachment> (
        state, smithParamId (smithIndex, "lag"), teamBox);

    rateBox.setColour (juce::ComboBox::arrowColourId, colour);
    teamBox.setColour (juce::ComboBox::arrowColourId, colour);
    // The title's number and colour change with the smith. The record is updated in paint(), not
    // here.
    repaint();
}

void SmedEditor::rollSmith()
{
    dice.roll();
    auto& state = processor.parameters;
    // The same values serve as the randomiser's input and as the baseline that writeChangedValues
    // compares the new values against.
    const auto before = readRawValues (state);
    writeChangedValues (state, before, Randomiser::oneSmith (before, smithIndex, drawDiceSeed()));
}

SmedEditor::Picture SmedEditor::pictureOf (const ParamSnapshot& snap) const
{
    const auto& s = snap.smiths[static_cast<size_t> (smithIndex)];
    return { smithIndex, s.mat, s.ham };
}

void SmedEditor::refresh()
{
    ParamSnapshot snap;
    if (record.needsRepaint (pictureOf (processor.makeSnapshot (snap))))
        repaint();
}

juce::String SmedEditor::subtitleText (const SmithSettings& smith)
{
    // smith.mat indexes both materialNames and anvilDescriptions, so the two lists share one index
    // order.
    return tr (materialNames()[smith.mat]) + tr (utf8 (" · ")) + tr (hammerNames()[smith.ham])
           + tr (utf8 ("  —  ")) + tr (anvilDescriptions()[smith.mat]);
}

void SmedEditor::paint (juce::Graphics& g)
{
    // Empty title and subtitle: only the section frame is drawn, and the text below goes on top of
    // it.
    drawSection (g, getLocalBounds(), juce::String(), juce::String());

    const auto titleWidth = juce::jmax (getWidth() - 28, 0);
    // The title box is capped at 24 px high. Example: a height of 200 gives 24, and a height of 30
    // gives 10.
    const auto titleHeight = juce::jmin (juce::jmax (getHeight() - 20, 0), 24);

    ParamSnapshot snap;
    processor.makeSnapshot (snap);
    const auto& s = snap.smiths[static_cast<size_t> (smithIndex)];
    // The record keeps what was actually drawn, so a later refresh() repaints whenever this
    // differs from the current parameters.
    record.painted (pictureOf (snap));

    g.setColour (smithColour (smithIndex));
    g.setFont (boldFont (17.0f));
    g.drawText (tr ("SMED ") + juce::String (smithIndex + 1), juce::Rectangle<int> (14, 10, titleWidth, titleHeight),
                juce::Justification::centredLeft, true);

    // The title line less its first 78 px (the title) and its last 250 (the boxes and the die).
    const auto subtitleWidth = juce::jmax (juce::jmax (titleWidth - 78, 0) - 250, 0);
    g.setColour (palette::dimText);
    g.setFont (plainFont (11.0f));
    // x = 92 is the title's x of 14 plus its 78 px. Example: width 500 gives titleWidth 472, then
    // 394 after the title, then a subtitle width of 144.
    g.drawText (subtitleText (s), juce::Rectangle<int> (92, 10, subtitleWidth, titleHeight),
                juce::Justification::centredLeft, true);
}

void SmedEditor::resized()
{
    juce::Rectangle<int> inner (12, 10, juce::jmax (getWidth() - 24, 0), juce::jmax (getHeight() - 20, 0));
    const auto innerWidth = inner.getWidth();

    // Taken from the right: die 24, gap 8, team 96, gap 6, rate 82. The rest of the strip lies
    // under the painted title and subtitle.
    auto top = inner.removeFromTop (24);
    dice.setBounds (top.removeFromRight (24));
    top.removeFromRight (8);
    teamBox.setBounds (top.removeFromRight (96));
    top.removeFromRight (6);
    rateBox.setBounds (top.removeFromRight (82));

    inner.removeFromTop (8);
    // The two rows split the remaining height evenly. An odd pixel goes to the second row.
    auto firstRow = inner.removeFromTop (inner.getHeight() / 2);
    auto secondRow = inner;

    for (size_t k = 0; k < knobs.size(); ++k)
    {
        const auto first = k < static_cast<size_t> (firstRowKnobs);
        auto& row = first ? firstRow : secondRow;
        // The width comes from innerWidth, not from what is left of the row, so every knob in a
        // row is equally wide. Any remainder from the integer division stays empty at the right.
        knobs[k].setBounds (row.removeFromLeft (innerWidth / (first ? firstRowKnobs : numKnobs - firstRowKnobs)));
    }
}
