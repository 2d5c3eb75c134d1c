#include "editor/controls/Knob.h"

#include "editor/look/Fonts.h"
#include "editor/look/Palette.h"
#include "editor/texts/Texts.h"

Knob::Knob()
{
    slider.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    slider.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    slider.setRotaryParameters (juce::MathConstants<float>::pi * 1.25f, juce::MathConstants<float>::pi * 2.75f, true);

    // The read-out under the knob is painted here, so it must follow the parameter as well as the mouse.
    slider.onValueChange = [this] { repaint(); };

    // Off until there is a parameter whose default a double-click could restore.
    slider.setDoubleClickReturnValue (false, 0.0, juce::ModifierKeys::altModifier);

    addAndMakeVisible (slider);
}

Knob::~Knob() = default;

void Knob::attach (juce::AudioProcessorValueTreeState& state, const juce::String& parameterId, const juce::String& caption)
{
    // Unbind first, so the old parameter never hears the range and value the new one brings.
    attachment.reset();
    label = caption;

    // An unknown ID leaves the knob unbound, keeping its range and value.
    if (auto* parameter = state.getParameter (parameterId))
    {
        attachment = std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (state, parameterId, slider);

        const auto& range = parameter->getNormalisableRange();
        const auto normalisedDefault = juce::jlimit (0.0f, 1.0f, parameter->getDefaultValue());
        slider.setDoubleClickReturnValue (true, (double) range.snapToLegalValue (range.convertFrom0to1 (normalisedDefault)),
                                          juce::ModifierKeys::altModifier);
    }

    repaint();
}

void Knob::paint (juce::Graphics& g)
{
    const auto height = getHeight();
    const auto width = getWidth();
    const auto strip = juce::jmin (height, 26);
    const auto top = height - strip;
    const auto captionHeight = juce::jmin (strip, 12);

    g.setColour (palette::dimText);
    g.setFont (plainFont (9.5f));
    g.drawText (tr (label), 0, top, width, captionHeight, juce::Justification::centred, true);

    g.setColour (palette::text);
    g.setFont (boldFont (11.0f));
    g.drawText (slider.getTextFromValue (slider.getValue()), 0, top + captionHeight, width, strip - captionHeight,
                juce::Justification::centred, true);
}

void Knob::resized()
{
    slider.setBounds (0, 0, getWidth(), juce::jmax (getHeight() - 26, 0));
}
