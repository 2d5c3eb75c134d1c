#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// Sets parameter `id` to `value` (a raw, unnormalised value, clamped and
// snapped by the parameter's own range) as one host-notified gesture, and
// makes sure the value lands everywhere it is kept.
//
// JUCE's tree adapter ignores a change that it takes as approximately equal
// to the value it holds (within a float step or two), so without this the
// parameter object would take the new value while the raw value the audio
// thread reads, and the next saved state, kept the old one.
// Message thread only; a host may automate the same parameter meanwhile from
// the audio thread, and a value it writes while this runs is never undone.
void setParameterExactly (juce::AudioProcessorValueTreeState& parameters, const juce::String& id, float value);

// The value the parameter object holds, unnormalised: what the host sees.
float parameterObjectValue (const juce::RangedAudioParameter& parameter);
