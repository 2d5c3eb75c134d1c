#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <map>

// Per parameter index, the gesture starts, changes and ends a host sees, in
// order: "(" begin, "c" change, ")" end.
struct GestureLog : juce::AudioProcessorListener
{
    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float) override { events[index] += "c"; }
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index) override { events[index] += "("; }
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index) override { events[index] += ")"; }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}

    std::map<int, juce::String> events;
};
