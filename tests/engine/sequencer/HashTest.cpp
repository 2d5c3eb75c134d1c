/*
 * Pins the hash helpers to exact outputs: hashUnit is compared through its 24 result bits, shown
 * to stay in [0, 1) over a sweep of its last key, and hashKey is shown to keep only the low 32
 * bits of a signed 64-bit key.
 */
#include "engine/sequencer/Hash.h"

#include <gtest/gtest.h>

namespace
{
// The hash result is (24 bits) * 2^-24; compare the bits exactly.
uint32_t hashBits (uint32_t a, uint32_t b, uint32_t c, uint32_t d)
{
    // A multiple of 2^-24 below 1 times 2^24 is an exact integer in float, so the cast loses
    // nothing.
    return static_cast<uint32_t> (hashUnit (a, b, c, d) * 16777216.0f);
}
} // namespace

TEST (Hash, KnownVectors)
{
    EXPECT_EQ (hashBits (0, 0, 0, 0), 0x4AAD16u);
    EXPECT_EQ (hashBits (1, 2, 3, 4), 0xF3DC65u);
    EXPECT_EQ (hashBits (2026, 0, 1, 1), 0x4ED9CCu);
    EXPECT_NEAR (hashUnit (0, 0, 0, 0), 0.2917036f, 1e-7f);
}

TEST (Hash, NeverReachesOne)
{
    for (uint32_t d = 0; d < 20000; ++d)
    {
        const float h = hashUnit (7u, 3u, 0xFFFFFFFFu, d);
        ASSERT_GE (h, 0.0f);
        ASSERT_LT (h, 1.0f);
    }
}

TEST (Hash, NegativeKeysAreTheirLow32Bits)
{
    EXPECT_EQ (hashKey (-1), 0xFFFFFFFFu);
    // Bit 32 of 0x100000005 is dropped, leaving 5.
    EXPECT_EQ (hashKey (int64_t (0x100000005)), 5u);
    EXPECT_FLOAT_EQ (hashUnit (hashKey (-3), 1, 2, 3), hashUnit (0xFFFFFFFDu, 1, 2, 3));
}
