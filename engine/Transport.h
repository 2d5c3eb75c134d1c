#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

// Tempo, position and play state for one block.
struct Transport
{
    double bpm = 128.0;
    double ppq = 0.0;
    bool playing = true;
};

inline constexpr double minTempo = 20.0;
inline constexpr double maxTempo = 400.0;

// Decides the block's transport from what the host says (nothing when there is
// no play head, or it gives no position) and the processor's running song
// position. A stopped host keeps its tempo while the position runs on from the
// song position; without any position the forge plays freely at 128 BPM.
// A tempo or position that is not a finite number counts as absent.
Transport resolveTransport (const juce::Optional<juce::AudioPlayHead::PositionInfo>& host, double songPosition);
