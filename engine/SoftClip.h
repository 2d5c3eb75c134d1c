#pragma once

#include <algorithm>

// The output stage's ceiling: no sample leaves the engine above 1.0 in
// magnitude. (Stand-in curve until the output stage lands.)
inline float softClip (float x) noexcept
{
    return std::clamp (x, -1.0f, 1.0f);
}
