#pragma once

#include <cstdint>

// The one source of musical randomness: four 32-bit keys mixed into a float in
// [0, 1 - 2^-24]. Every caller (engine, MIDI export, ring display) must get the
// same bits from the same keys, so the arithmetic is fixed: unsigned 32-bit,
// wrapping, and only the low 24 bits become the float (exactly representable).
//
// Keys by convention: a = seed (possibly XOR a salt), b = smith index,
// c = loop index or hit number, d = a per-use constant or period expression.
// Signed or 64-bit values are passed by their low 32 bits (hashKey).

constexpr uint32_t hashMix (uint32_t x) noexcept
{
    x ^= x >> 16;
    x *= 0x7FEB352Du;
    x ^= x >> 15;
    x *= 0x846CA68Bu;
    x ^= x >> 16;
    return x;
}

constexpr float hashUnit (uint32_t a, uint32_t b, uint32_t c, uint32_t d) noexcept
{
    uint32_t h = hashMix (d + 0x27D4EB2Fu);
    h = hashMix ((c * 0xC2B2AE35u) ^ h);
    h = hashMix ((b * 0x85EBCA6Bu) ^ h);
    h = hashMix ((a * 0x9E3779B9u) ^ h);
    return static_cast<float> (h & 0xFFFFFFu) * 5.9604645e-8f;
}

// Low 32 bits of a signed value, two's complement (well defined in C++20).
constexpr uint32_t hashKey (int64_t value) noexcept
{
    return static_cast<uint32_t> (value);
}
