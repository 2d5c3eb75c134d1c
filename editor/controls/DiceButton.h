#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A die, with an optional framed caption beside it; its owner decides what a click does.
class DiceButton : public juce::Button
{
public:
    // The tooltip comes translated, the caption untranslated (it is translated when painted).
    DiceButton (const juce::String& tooltip, const juce::String& caption);
    ~DiceButton() override;

    // Shows a new random face.
    void roll();

    int face = 5;
    juce::String label;

protected:
    void paintButton (juce::Graphics& g, bool highlighted, bool pressed) override;
};
