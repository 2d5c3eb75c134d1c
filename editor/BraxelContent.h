#pragma once

#include "editor/panels/AboutOverlay.h"
#include "editor/controls/DiceButton.h"
#include "editor/controls/Knob.h"
#include "editor/controls/MidiDrag.h"
#include "editor/panels/RingRow.h"
#include "editor/panels/RingView.h"
#include "editor/panels/SmedEditor.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <cstdint>
#include <memory>

class BraxelProcessor;

// The whole surface of the editor: the ring display, the smith rows and
// panel, the global controls, the preset menu and the about card. It drives
// the animation from one 25 ms timer and keeps the preset menu in step with
// the processor.
class BraxelContent : public juce::Component,
                      private juce::Timer
{
public:
    explicit BraxelContent (BraxelProcessor& processorToShow);
    ~BraxelContent() override;

    void mouseDown (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;
    void resized() override;
    void timerCallback() override;

    // Makes the ring view, the rows and the smith panel all show this smith (0..3).
    void selectSmith (int32_t index);

    // What the two dice do: a whole new forge, or new note loops only.
    void rollWholeForge();
    void rollNewLoop();

    using ComboAttachment = juce::AudioProcessorValueTreeState::ComboBoxAttachment;

    BraxelProcessor& processor;
    RingView ringView;
    std::array<std::unique_ptr<RingRow>, 4> rows;
    SmedEditor smedPanel;
    juce::ComboBox presetBox;
    juce::ComboBox skalaBox, grundBox, ackordBox, ettanBox, keysBox, spelBox, ekotidBox;
    std::array<std::unique_ptr<ComboAttachment>, 7> choiceAttachments;
    juce::TextButton hardaButton;
    std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment> hardaAttachment;
    DiceButton allDice;
    DiceButton loopDice;
    MidiDrag midiDrag;
    Knob volymKnob, hammareKnob, glodKnob, ekoKnob, rumKnob;
    std::array<Knob, 7> smedjanKnobs;
    std::unique_ptr<AboutOverlay> aboutOverlay;
    juce::TooltipWindow tooltipWindow { this, 600 };
    juce::Rectangle<int> ringSection, smedjanSection, assjanSection, titleArea, gestureBox;
    int32_t selectedSmith = 0;
    uint32_t tickCounter = 0;

    // The clock: 40 ticks a second while the rings animate, 10 while they stand still.
    static constexpr int animationPeriodMs = 25;
    static constexpr int idlePeriodMs = 100;
    static constexpr int rowsPeriodMs = 100;
    int clockPeriod() const { return getTimerInterval(); }

private:
    void setupChoiceBox (juce::ComboBox& box, const juce::StringArray& items, const juce::String& parameterId,
                         std::unique_ptr<ComboAttachment>& slot, const juce::String& tooltip);
    // Sets up row k of the choice-box table.
    void setupChoice (size_t k);
    void layoutHeader();
    void layoutBody();
    void layoutForge();
    void layoutHearth();
    void fillPresetMenu();
    void presetChosen();
    void syncPresetBox();

    // The preset id this panel last put in the box or applied from it. A box
    // showing anything else holds a pick whose change notice is still on its
    // way; the sync leaves it alone for a few ticks so the pick is applied
    // and not overwritten by the previous preset.
    int presetIdShown = 0;
    int pickWaitTicks = 0;
    int msSinceRowsLooked = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BraxelContent)
};
