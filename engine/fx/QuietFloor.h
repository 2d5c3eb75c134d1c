#pragma once

#include <cmath>

// With denormals flushed, a decaying feedback state does not always reach
// zero: a one-pole's step underflows and the state stalls just above the
// smallest normal, and a resonator whose cross terms flush one at a time falls
// into a limit cycle near 1e-36. Either way the bus would put out a tiny
// nonzero signal forever. States below this floor (about -600 dB, far under
// anything audible) are settled to exactly zero instead.
inline constexpr float quietFloor = 1.0e-30f;

inline float settle (float x) noexcept
{
    return std::abs (x) < quietFloor ? 0.0f : x;
}
