#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace sprak
{
// The language switch in the header: "SV" and "EN", the language shown lit.
// It keeps no language of its own; every paint asks the process-wide setting.
class Knapp : public juce::Button
{
public:
    Knapp();
    ~Knapp() override;

    juce::Colour activeColour { 0xffff8a1fu };
    juce::Colour inactiveColour { 0xff8b8e91u };
    juce::Colour outlineColour { 0xff34383bu };

protected:
    void paintButton (juce::Graphics& g, bool highlighted, bool down) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Knapp)
};
} // namespace sprak
