#pragma once

#include <cstdint>

// One short crackle thrown by a strike: a high sine in noise under a fast
// exponential fall, placed somewhere in the stereo field after a small wait.
struct SparkGrain
{
    int32_t delay = 0;    // samples still to wait
    int32_t length = 0;   // samples
    int32_t position = 0; // samples sounded
    float pan = 0.0f;     // -1..1
    float phaseStep = 0.0f;
    float amplitude = 0.0f;
    bool active = false;
};
