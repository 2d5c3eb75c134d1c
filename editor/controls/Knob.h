#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

// A rotary slider with a caption and a value read-out under it, bound to one parameter.
class Knob : public juce::Component
{
public:
    Knob();
    ~Knob() override;

    // Binds the knob to the parameter with this ID (again at any time) and sets its untranslated caption.
    void attach (juce::AudioProcessorValueTreeState& state, const juce::String& parameterId, const juce::String& caption);

    void paint (juce::Graphics& g) override;
    void resized() override;

    juce::Slider slider;
    juce::String label;
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> attachment;
};
