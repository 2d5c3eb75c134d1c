#pragma once

#include <cmath>

// The output stage's ceiling. Within +-0.9 a sample passes untouched; above it
// a tanh knee bends it towards 1.0, which it reaches only at infinity, so no
// sample leaves the engine above 1.0 in magnitude (+-inf gives exactly +-1).
// A NaN has no magnitude to bend and passes as it is.
inline float softClip (float x) noexcept
{
    if (x > 0.9f || x < -0.9f)
        return std::copysign (0.9f + 0.1f * std::tanh ((std::abs (x) - 0.9f) * 4.0f), x);
    return x;
}
