/*
 * Builds one block's transport from the host where it gives finite values, else from the song
 * position (0 if not finite), the 128 BPM default and playing; the tempo is clamped to 20–400.
 */
#include "engine/Transport.h"

#include <cmath>

Transport resolveTransport (const juce::Optional<juce::AudioPlayHead::PositionInfo>& host, double songPosition)
{
    Transport t;
    t.ppq = std::isfinite (songPosition) ? songPosition : 0.0;

    if (host.hasValue())
    {
        if (const auto bpm = host->getBpm(); bpm.hasValue() && std::isfinite (*bpm))
            t.bpm = *bpm;

        t.playing = host->getIsPlaying();

        if (t.playing)
            if (const auto ppq = host->getPpqPosition(); ppq.hasValue() && std::isfinite (*ppq))
                t.ppq = *ppq;
    }

    t.bpm = std::clamp (t.bpm, minTempo, maxTempo);
    return t;
}
