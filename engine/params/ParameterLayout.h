#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// The 93 parameters: 18 for each smith, then 21 global ones, in the order a
// host sees them.
juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout();
