#pragma once

#include <cstdint>

// The noise inside the sound (exciters, sparks) comes from small 32-bit
// xorshift generators; the patterns never use them (see Hash.h). A state of 0
// stays 0 for ever, so a state must start odd or otherwise non-zero.
inline uint32_t xorshiftNext (uint32_t& state) noexcept
{
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state;
}

// [0, 1) from the low 24 bits, so every value is exact in a float.
inline float xorshiftUnit (uint32_t& state) noexcept
{
    return (float) (xorshiftNext (state) & 0xFFFFFFu) * (1.0f / 16777216.0f);
}
