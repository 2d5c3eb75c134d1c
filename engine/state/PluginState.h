#pragma once

#include "engine/params/ParameterIds.h"

#include <array>
#include <atomic>
#include <optional>
#include <juce_audio_processors/juce_audio_processors.h>

// The plug-in state: the parameter tree as XML, with the last applied preset
// as the root's "preset" attribute, in JUCE's XML-to-bytes wrapper.

// Fills `destination` with the state block; leaves it as it was if the tree
// has no state.
void writePluginState (juce::AudioProcessorValueTreeState& parameters, const std::atomic<int32_t>& currentPreset,
                       juce::MemoryBlock& destination);

// What a state block restores, checked and snapped, before anything changes.
struct DecodedState
{
    // Raw values in layout order; empty where the block holds no usable value.
    std::array<std::optional<float>, numParams> values;
    int32_t preset = -1;
};

// Reads a state block from a host, a saved-state file or a hand-edited
// settings file. Returns nothing for a block that must be ignored as a whole.
// Never throws.
std::optional<DecodedState> decodePluginState (const juce::AudioProcessorValueTreeState& parameters,
                                               const void* data, int sizeInBytes) noexcept;

inline constexpr int maxStateBytes = 1 << 20;
