#include "engine/export/MidiExport.h"

#include "engine/sequencer/HitDecision.h"
#include "engine/sequencer/NoteChoice.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr int ticksPerQuarter = 960;
// Just under 16, so rounding in the accumulated positions cannot add a step.
constexpr double exportEnd = 15.999999999;
constexpr double noteLengthInSteps = 0.9;

juce::MidiMessageSequence smithTrack (const ParamSnapshot& snap, int32_t s)
{
    juce::MidiMessageSequence track;
    track.addEvent (juce::MidiMessage::textMetaEvent (3, "SMED " + juce::String (s + 1)), 0.0);

    const int channel = s + 1;
    const double bps = stepBeats (snap, s, false);
    // Added up step by step, as the positions are meant to fall.
    for (double t = 0.0; t < exportEnd; t += bps)
    {
        const auto where = locateStep (snap, t, bps);
        const auto hit = decideHit (snap, s, where.step, where.period);
        if (! hit.isHit || ! hit.strikes)
            continue;

        // The file is the patterns as set: no keyboard transposition.
        const float pitch = degreeToPitch (s, hit.degree, 0, hit.ghost, snap);
        const int note = (int) std::clamp (std::lroundf (pitch), 0L, 127L);
        track.addEvent (juce::MidiMessage::noteOn (channel, note, hit.velocity), t * ticksPerQuarter);
        track.addEvent (juce::MidiMessage::noteOff (channel, note), (t + noteLengthInSteps * bps) * ticksPerQuarter);
    }
    track.updateMatchedPairs();
    return track;
}
} // namespace

juce::MidiFile makePatternMidiFile (const ParamSnapshot& snap)
{
    juce::MidiFile midi;
    midi.setTicksPerQuarterNote (ticksPerQuarter);
    for (int32_t s = 0; s < numSmiths; ++s)
        if (snap.smiths[(size_t) s].on)
            midi.addTrack (smithTrack (snap, s));
    return midi;
}

juce::File writeMidiFile (const juce::MidiFile& midi, const TempFolder& folder)
{
    if (! folder.isValid())
        return {};
    // Laid out in memory first, so the file is written in one go or not at all.
    juce::MemoryOutputStream bytes;
    if (! midi.writeTo (bytes, 1))
        return {};
    if (! folder.writeFile (exportFileName, bytes.getData(), bytes.getDataSize()))
        return {};
    return folder.path().getChildFile (exportFileName);
}
