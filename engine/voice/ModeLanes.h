#pragma once

#include "engine/SimdLanes.h"

#include <algorithm>
#include <array>
#include <cstddef>

// The modes of eight voices, stored side by side: row k holds mode k of every
// voice, one lane each. One vector instruction then advances the same mode of
// all eight voices, and each voice's three sums run in its own lane, in mode
// order, exactly as a loop over that voice's modes alone would add them.
struct ModeLanes
{
    static constexpr size_t width = simd::width;
    static constexpr size_t maxModes = 28;

    using Lanes = simd::Lanes;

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
    // Defined here, so that choosing the build costs the caller a branch and
    // not a call more.
    Sums advance (size_t rowCount, const Lanes& e, const Lanes& q, bool excited, bool quenched) noexcept
    {
        return simd::run<advanceLanes> (*this, std::min (rowCount, maxModes), e, q, excited, quenched);
    }

    std::array<Row, maxModes> rows {};

private:
    // One sample of every lane. `excited` and `quenched` drop the terms that
    // are exact identities when false (+ e × drive with e = 0 and every drive
    // a plain number; × q with q = 1): a state can then differ only in the
    // sign of an exact zero, which no sum, product or magnitude downstream can
    // see.
    template <bool excited, bool quenched>
    [[gnu::always_inline]] static Sums step (ModeLanes& m, size_t rowCount, simd::Vec e, simd::Vec q) noexcept
    {
        using simd::load;
        using simd::store;
        simd::Vec left {}, right {}, magnitude {};
        for (size_t k = 0; k < rowCount; ++k)
        {
            auto& row = m.rows[k];
            const simd::Vec re = load (row.re), im = load (row.im);
            const simd::Vec rotCos = load (row.rotCos), rotSin = load (row.rotSin);

            const simd::Vec y = im * rotCos + re * rotSin;
            simd::Vec next = re * rotCos - im * rotSin;
            if constexpr (excited)
                next = next + e * load (row.drive);
            if constexpr (quenched)
            {
                store (row.re, next * q);
                store (row.im, y * q);
            }
            else
            {
                store (row.re, next);
                store (row.im, y);
            }

            left += y * load (row.gainLeft);
            right += y * load (row.gainRight);
            magnitude += simd::magnitudeOf (y);
        }

        Sums sums;
        store (sums.left, left);
        store (sums.right, right);
        store (sums.magnitude, magnitude);
        return sums;
    }

    [[gnu::always_inline]] static Sums advanceLanes (ModeLanes& m, size_t rowCount, const Lanes& e, const Lanes& q,
                                                     bool excited, bool quenched) noexcept
    {
        const simd::Vec ev = simd::load (e), qv = simd::load (q);
        if (excited)
            return quenched ? step<true, true> (m, rowCount, ev, qv) : step<true, false> (m, rowCount, ev, qv);
        return quenched ? step<false, true> (m, rowCount, ev, qv) : step<false, false> (m, rowCount, ev, qv);
    }
};
