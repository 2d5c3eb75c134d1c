#pragma once

#include <cstdint>

// Division and remainder rounded toward minus infinity, so that a negative
// song position still lands on a step of the ring (0..b-1 for b > 0).
constexpr int64_t floorDiv (int64_t a, int64_t b) noexcept
{
    const auto q = a / b;
    return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

constexpr int64_t floorMod (int64_t a, int64_t b) noexcept
{
    return a - floorDiv (a, b) * b;
}
