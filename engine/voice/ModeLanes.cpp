#include "engine/voice/ModeLanes.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

// The helpers below are always inlined, so the note that passing a vector
// without AVX changes the calling convention concerns no call that exists.
#pragma GCC diagnostic ignored "-Wpsabi"

namespace
{
// Eight floats in one AVX register, or two SSE ones in the baseline build.
// Element-wise arithmetic on it is the same IEEE operation per lane as on a
// float, and -ffp-contract=off keeps every product and sum separately rounded.
using Vec = float __attribute__ ((vector_size (sizeof (ModeLanes::Lanes))));
using Mask = int32_t __attribute__ ((vector_size (sizeof (ModeLanes::Lanes))));

[[gnu::always_inline]] inline Vec load (const ModeLanes::Lanes& lanes) noexcept
{
    Vec v;
    std::memcpy (&v, lanes.data(), sizeof v);
    return v;
}

[[gnu::always_inline]] inline void store (ModeLanes::Lanes& lanes, Vec v) noexcept
{
    std::memcpy (lanes.data(), &v, sizeof v);
}

// |x| per lane by clearing the sign bit, as std::abs does for a float.
[[gnu::always_inline]] inline Vec magnitudeOf (Vec x) noexcept
{
    constexpr Mask noSign = Mask {} + 0x7FFFFFFF;
    return (Vec) ((Mask) x & noSign);
}

// One sample of every lane. `excited` and `quenched` drop the terms that are
// exact identities when false (+ e × drive with e = 0 and every drive a plain
// number; × q with q = 1): a state can then differ only in the sign of an
// exact zero, which no sum, product or magnitude downstream can see.
// Always inlined, so that each build of the caller below gets its own copy.
template <bool excited, bool quenched>
[[gnu::always_inline]] inline ModeLanes::Sums step (ModeLanes& m, size_t rowCount, Vec e, Vec q) noexcept
{
    Vec left {}, right {}, magnitude {};
    for (size_t k = 0; k < rowCount; ++k)
    {
        auto& row = m.rows[k];
        const Vec re = load (row.re), im = load (row.im);
        const Vec rotCos = load (row.rotCos), rotSin = load (row.rotSin);

        const Vec y = im * rotCos + re * rotSin;
        Vec next = re * rotCos - im * rotSin;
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
        magnitude += magnitudeOf (y);
    }

    ModeLanes::Sums sums;
    store (sums.left, left);
    store (sums.right, right);
    store (sums.magnitude, magnitude);
    return sums;
}
} // namespace

void ModeLanes::clearLane (size_t lane, size_t firstRow) noexcept
{
    for (size_t k = std::min (firstRow, maxModes); k < maxModes; ++k)
    {
        auto& row = rows[k];
        row.re[lane] = row.im[lane] = row.rotCos[lane] = row.rotSin[lane] = 0.0f;
        row.drive[lane] = row.gainLeft[lane] = row.gainRight[lane] = 0.0f;
    }
}

// Built twice, for AVX2 and for the baseline instruction set, and chosen by
// the CPU at load time. Neither build contracts into FMA (-ffp-contract=off,
// and the AVX2 target does not enable FMA), so both give the same bits.
#if defined(__x86_64__) && defined(__GNUC__) && ! defined(__clang__) && ! defined(__SANITIZE_ADDRESS__)
__attribute__ ((target_clones ("avx2", "default")))
#endif
ModeLanes::Sums ModeLanes::advance (size_t rowCount, const Lanes& e, const Lanes& q, bool excited, bool quenched) noexcept
{
    rowCount = std::min (rowCount, maxModes);
    const Vec ev = load (e), qv = load (q);
    if (excited)
        return quenched ? step<true, true> (*this, rowCount, ev, qv) : step<true, false> (*this, rowCount, ev, qv);
    return quenched ? step<false, true> (*this, rowCount, ev, qv) : step<false, false> (*this, rowCount, ev, qv);
}
