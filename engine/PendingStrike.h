#pragma once

#include <cstdint>

// A bounce or chained strike waiting for its sample.
struct PendingStrike
{
    int64_t due = 0;          // engine sample count from which it sounds
    int32_t smith = 0;
    float pitch = 0.0f;       // MIDI pitch
    float velocity = 0.0f;
    float stepSamples = 0.0f; // length of the step that caused it (sets the duration)
};
