#pragma once

#include "engine/export/TempFolder.h"
#include "engine/params/ParamSnapshot.h"

#include <juce_audio_basics/juce_audio_basics.h>

// The first four bars (16 quarter notes) of what the rings play, one track per
// smith that is on, at 960 ticks per quarter note. Steps and hits come from the
// sequencer's own hit decision, so the file holds what the engine strikes.
juce::MidiFile makePatternMidiFile (const ParamSnapshot& snap);

inline constexpr const char* exportFileName = "BRAXEL-ringar.mid";

// Writes `midi` as format 1 into `folder` as "BRAXEL-ringar.mid", replacing any
// file there only once the new one is complete. Returns the written file, or
// a non-existent File when the folder is unusable or the write fails; nothing
// is left behind in that case.
juce::File writeMidiFile (const juce::MidiFile& midi, const TempFolder& folder);
