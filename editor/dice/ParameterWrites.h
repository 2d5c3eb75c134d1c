#pragma once

#include "editor/dice/Randomiser.h"

#include <juce_audio_processors/juce_audio_processors.h>

// The dice reach the forge only through the parameter tree, like any control.

// Every parameter's current raw value, in layout order.
RawValues readRawValues (juce::AudioProcessorValueTreeState& state);

// Sets every parameter whose value differs between `before` and `after`, each
// as one host-notified change inside its own begin/end gesture, so a host
// records one step per parameter and the attachments follow.
void writeChangedValues (juce::AudioProcessorValueTreeState& state, const RawValues& before, const RawValues& after);

// A fresh 64-bit seed for one roll.
uint64_t drawDiceSeed();
