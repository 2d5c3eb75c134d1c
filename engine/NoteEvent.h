#pragma once

#include <cstdint>

// One incoming note message, applied by the engine at its sample.
struct NoteEvent
{
    int32_t sampleOffset = 0; // from the first sample of the render call
    int32_t note = 0;         // MIDI note; outside 0..127 is ignored
    float velocity = 0.0f;    // 0..1
    bool on = false;
};
