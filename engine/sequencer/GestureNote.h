#pragma once

#include <cstdint>

// The four keys C0 to D#0 act on the forge instead of playing a note, for as
// long as they are held.
enum GestureNote : int32_t
{
    gestureBarsOnly = 24,    // only the steps that start on a bar line strike
    gestureDoubleSpeed = 25, // every ring steps twice as fast
    gestureGlow = 26,        // glow full on
    gestureHarden = 27       // hardens the voices
};
