#pragma once

#include <array>
#include <cstddef>

// The modes of eight voices, stored side by side: row k holds mode k of every
// voice, one lane each. One vector instruction then advances the same mode of
// all eight voices, and each voice's three sums run in its own lane, in mode
// order, exactly as a loop over that voice's modes alone would add them.
struct ModeLanes
{
    static constexpr size_t width = 8;
    static constexpr size_t maxModes = 28;

    using Lanes = std::array<float, width>;

    struct alignas (32) Row
    {
        Lanes re, im, rotCos, rotSin, drive, gainLeft, gainRight;
    };

    // What the modes of each lane give in one sample: the panned sums and the
    // sum of magnitudes.
    struct alignas (32) Sums
    {
        Lanes left, right, magnitude;
    };

    // Zeroes every row of one lane from `firstRow` on. A zero row with zero
    // coefficients stays +0 and adds +0, which leaves each sum as it is.
    void clearLane (size_t lane, size_t firstRow = 0) noexcept;

    // Advances rows 0 .. rowCount - 1 of every lane by one sample: lane i
    // with exciter value e[i] and quench factor q[i]. `excited` false skips
    // the exciter term (every e is zero and every drive finite and not
    // negative); `quenched` false skips the quench (every q is exactly 1).
    Sums advance (size_t rowCount, const Lanes& e, const Lanes& q, bool excited, bool quenched) noexcept;

    std::array<Row, maxModes> rows {};
};
