/*
 * Gives the die button its tooltip and caption; roll picks a random face 1 to 6 and repaints,
 * while painting draws nothing.
 */
#include "editor/DiceButton.h"

// Placeholder bodies until the controls land.

DiceButton::DiceButton (const juce::String& tooltip, const juce::String& caption) : juce::Button ("dice"), label (caption)
{
    setTooltip (tooltip);
}

DiceButton::~DiceButton() = default;

void DiceButton::roll()
{
    face = 1 + juce::Random::getSystemRandom().nextInt (6);
    repaint();
}

void DiceButton::paintButton (juce::Graphics&, bool, bool) {}
