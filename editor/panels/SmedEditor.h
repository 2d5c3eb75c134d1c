#pragma once

#include "editor/controls/DiceButton.h"
#include "editor/controls/Knob.h"
#include "editor/panels/RefreshRecord.h"
#include "engine/params/ParamSnapshot.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <cstdint>
#include <memory>

class BraxelProcessor;

// The selected smith in full: title, material and hammer line, step rate and
// team, thirteen knobs and a die. Re-bound to another smith by setSmith.
class SmedEditor : public juce::Component
{
public:
    static constexpr int numKnobs = 13;

    explicit SmedEditor (BraxelProcessor& processorToUse);
    ~SmedEditor() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    // Binds every control to smith i (0..3) and shows it; changes no parameter.
    void setSmith (int32_t i);

    // Repaints the whole panel when its title line would read differently than
    // the last refresh asked for, or when a paint since then drew something else.
    void refresh();

    // The die: new pattern and sound for the smith shown, keeping its "on" and "lag".
    void rollSmith();

    // The material, the hammer and the anvil's description, translated, as the subtitle shows them.
    static juce::String subtitleText (const SmithSettings& smith);

    int32_t smithIndex = 0;
    juce::ComboBox rateBox;
    juce::ComboBox teamBox;
    std::array<Knob, numKnobs> knobs;
    DiceButton dice;

private:
    // What the title line shows: smith, material, hammer.
    using Picture = std::array<int32_t, 3>;
    Picture pictureOf (const ParamSnapshot& snap) const;

    BraxelProcessor& processor;
    RefreshRecord<Picture> record;

    // Declared after the boxes they bind, so they are destroyed first.
    std::unique_ptr<juce::AudioProcessorValueTreeState::ComboBoxAttachment> rateAttachment;
    std::unique_ptr<juce::AudioProcessorValueTreeState::ComboBoxAttachment> teamAttachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SmedEditor)
};
