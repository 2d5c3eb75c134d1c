#pragma once

#include <bit>
#include <cmath>
#include <cstdint>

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

// Exactly +0. A stage whose state is all zero turns +0 into +0 but -0 into +0,
// so only a +0 input lets it be skipped without changing a bit.
inline bool isPlusZero (float x) noexcept
{
    return std::bit_cast<uint32_t> (x) == 0u;
}

// +0 or -0 (and nothing else: not a NaN).
inline bool isZero (float x) noexcept
{
    return (std::bit_cast<uint32_t> (x) & 0x7FFFFFFFu) == 0u;
}
