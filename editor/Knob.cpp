/*
 * Keeps one visible slider that attach binds to a parameter, dropping any earlier binding first;
 * the slider fills all but a 26 px strip at the bottom, and paint draws nothing.
 */
#include "editor/Knob.h"

// Placeholder bodies until the controls land.

Knob::Knob()
{
    addAndMakeVisible (slider);
}

Knob::~Knob() = default;

void Knob::attach (juce::AudioProcessorValueTreeState& state, const juce::String& parameterId, const juce::String& caption)
{
    attachment.reset();
    label = caption;
    attachment = std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (state, parameterId, slider);
}

void Knob::paint (juce::Graphics&) {}

void Knob::resized()
{
    slider.setBounds (0, 0, getWidth(), juce::jmax (getHeight() - 26, 0));
}
