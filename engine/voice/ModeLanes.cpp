#include "engine/voice/ModeLanes.h"

#include "engine/SimdLanes.h"

#include <algorithm>

static_assert (ModeLanes::width == simd::width);

namespace
{
using simd::load;
using simd::store;
using simd::Vec;

// One sample of every lane. `excited` and `quenched` drop the terms that are
// exact identities when false (+ e × drive with e = 0 and every drive a plain
// number; × q with q = 1): a state can then differ only in the sign of an
// exact zero, which no sum, product or magnitude downstream can see.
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
        magnitude += simd::magnitudeOf (y);
    }

    ModeLanes::Sums sums;
    store (sums.left, left);
    store (sums.right, right);
    store (sums.magnitude, magnitude);
    return sums;
}

[[gnu::always_inline]] inline ModeLanes::Sums advanceLanes (ModeLanes& m, size_t rowCount, const ModeLanes::Lanes& e,
                                                            const ModeLanes::Lanes& q, bool excited,
                                                            bool quenched) noexcept
{
    const Vec ev = load (e), qv = load (q);
    if (excited)
        return quenched ? step<true, true> (m, rowCount, ev, qv) : step<true, false> (m, rowCount, ev, qv);
    return quenched ? step<false, true> (m, rowCount, ev, qv) : step<false, false> (m, rowCount, ev, qv);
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

ModeLanes::Sums ModeLanes::advance (size_t rowCount, const Lanes& e, const Lanes& q, bool excited, bool quenched) noexcept
{
    return simd::run<advanceLanes> (*this, std::min (rowCount, maxModes), e, q, excited, quenched);
}
