#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// A host transport for tests: hands out whatever position it is given, or
// none at all.
class TestPlayHead : public juce::AudioPlayHead
{
public:
    juce::Optional<PositionInfo> getPosition() const override { return position; }

    // A host playing at `bpm` from quarter note `ppq`.
    static PositionInfo playing (double bpm, double ppq)
    {
        PositionInfo info;
        info.setBpm (bpm);
        info.setIsPlaying (true);
        info.setPpqPosition (ppq);
        return info;
    }

    juce::Optional<PositionInfo> position;
};
