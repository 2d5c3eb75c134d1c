#include "engine/voice/ModeLanes.h"
#include "support/ExactFloat.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <limits>
#include <string>

namespace
{
// Each lane must do exactly its own voice's arithmetic in mode order, and the
// update may leave out + e × drive while every e is zero and × q while every q
// is 1. Against the full arithmetic written out per lane, every sum must come
// out bit for bit, and a state may differ only in the sign of an exact zero.
struct LanesCase
{
    const char* name;
    ModeLanes::Lanes e, q;
    bool excited, quenched;
    int nanDriveLane; // a drive that is not a plain number: the exciter term must stay
};

constexpr float nq = 0.9995f;

class ModeLanesAdvance : public testing::TestWithParam<LanesCase>
{
};

INSTANTIATE_TEST_SUITE_P (
    Cases, ModeLanesAdvance,
    testing::Values (LanesCase { "restingLanes", {}, { 1, 1, 1, 1, 1, 1, 1, 1 }, false, false, -1 },
                     LanesCase { "minusZeroExciter", { -0.0f, 0, -0.0f, 0, 0, -0.0f, 0, 0 }, { 1, 1, 1, 1, 1, 1, 1, 1 }, false, false, -1 },
                     LanesCase { "quenchedLanes", {}, { nq, 1, nq, 1, 1, nq, 1, 1 }, false, true, -1 },
                     LanesCase { "someExcited", { 0.25f, 0, -0.125f, 0, 0, 0, 0.5f, -0.0f }, { 1, 1, 1, 1, 1, 1, 1, 1 }, true, false, -1 },
                     LanesCase { "excitedAndQuenched", { 0.25f, 0, -0.125f, 0, 0.1f, 0, 0, 0 }, { nq, 1, 1, nq, 1, 1, nq, 1 }, true, true, -1 },
                     LanesCase { "nanDriveKeepsTheTerm", {}, { 1, 1, 1, 1, 1, 1, 1, 1 }, true, false, 3 }),
    [] (const auto& testCase) { return std::string (testCase.param.name); });

TEST_P (ModeLanesAdvance, EachLaneDoesItsOwnArithmeticInModeOrder)
{
    const auto c = GetParam();
    constexpr size_t rows = ModeLanes::maxModes;
    ModeLanes m;
    for (size_t k = 0; k < rows; ++k)
    {
        auto& row = m.rows[k];
        for (size_t i = 0; i < ModeLanes::width; ++i)
        {
            const auto x = (float) k + 0.37f * (float) i;
            // States of every kind: normal values, +0 and -0 in both parts.
            row.re[i] = (k + i) % 5 == 0 ? 0.0f : ((k + i) % 5 == 1 ? -0.0f : std::sin (x * 0.7f) * 0.3f);
            row.im[i] = (k + 2 * i) % 7 == 0 ? -0.0f : ((k + 2 * i) % 7 == 1 ? 0.0f : std::cos (x * 1.3f) * 0.2f);
            row.rotCos[i] = std::cos (x * 0.11f) * 0.9999f;
            row.rotSin[i] = std::sin (x * 0.11f) * 0.9999f;
            row.drive[i] = 1.0f / (x + 1.0f);
            row.gainLeft[i] = std::sqrt ((x + 1.0f) / 32.0f);
            row.gainRight[i] = std::sqrt ((31.0f - x) / 32.0f);
        }
    }
    if (c.nanDriveLane >= 0)
        m.rows[3].drive[(size_t) c.nanDriveLane] = std::numeric_limits<float>::quiet_NaN();

    // The full arithmetic, one lane at a time.
    const ModeLanes before = m;
    ModeLanes expected = m;
    std::array<float, ModeLanes::width> left {}, right {}, magnitude {};
    for (size_t i = 0; i < ModeLanes::width; ++i)
    {
        for (size_t k = 0; k < rows; ++k)
        {
            const auto& in = before.rows[k];
            auto& out = expected.rows[k];
            const float y = in.im[i] * in.rotCos[i] + in.re[i] * in.rotSin[i];
            out.re[i] = (in.re[i] * in.rotCos[i] - in.im[i] * in.rotSin[i] + c.e[i] * in.drive[i]) * c.q[i];
            out.im[i] = y * c.q[i];
            left[i] += y * in.gainLeft[i];
            right[i] += y * in.gainRight[i];
            magnitude[i] += std::abs (y);
        }
    }

    const auto sums = m.advance (rows, c.e, c.q, c.excited, c.quenched);

    const auto bits = [] (float x) { return std::bit_cast<uint32_t> (x); };
    const auto sameOrBothZero = [&] (float a, float b)
    { return bits (a) == bits (b) || (isZero (a) && isZero (b)) || (std::isnan (a) && std::isnan (b)); };
    for (size_t i = 0; i < ModeLanes::width; ++i)
    {
        EXPECT_EQ (bits (sums.left[i]), bits (left[i])) << "lane " << i;
        EXPECT_EQ (bits (sums.right[i]), bits (right[i])) << "lane " << i;
        EXPECT_EQ (bits (sums.magnitude[i]), bits (magnitude[i])) << "lane " << i;
        for (size_t k = 0; k < rows; ++k)
        {
            EXPECT_TRUE (sameOrBothZero (m.rows[k].re[i], expected.rows[k].re[i])) << "re lane " << i << " row " << k;
            EXPECT_TRUE (sameOrBothZero (m.rows[k].im[i], expected.rows[k].im[i])) << "im lane " << i << " row " << k;
        }
    }
    if (c.nanDriveLane >= 0)
    {
        EXPECT_TRUE (std::isnan (m.rows[3].re[(size_t) c.nanDriveLane]));
    }
}

// Rows past the count are neither read nor written; a cleared lane stays
// zero and sums to +0 while its neighbours ring.
TEST (ModeLanes, ClearedLaneAndRowsPastTheCountStayPut)
{
    ModeLanes m;
    for (size_t k = 0; k < ModeLanes::maxModes; ++k)
        for (size_t i = 0; i < ModeLanes::width; ++i)
        {
            auto& row = m.rows[k];
            row.re[i] = 0.5f;
            row.im[i] = -0.25f;
            row.rotCos[i] = -0.6f;
            row.rotSin[i] = -0.7f;
            row.drive[i] = row.gainLeft[i] = row.gainRight[i] = 1.0f;
        }
    m.clearLane (2);
    m.clearLane (5, 4); // a voice with four modes

    ModeLanes::Lanes e {}, q {};
    e.fill (0.5f);
    q.fill (1.0f);
    const auto sums = m.advance (10, e, q, true, false);

    for (size_t k = 0; k < ModeLanes::maxModes; ++k)
    {
        EXPECT_TRUE (isZero (m.rows[k].re[2]) && isZero (m.rows[k].im[2])) << "row " << k;
        if (k >= 10)
        {
            EXPECT_TRUE (exactlyEqual (m.rows[k].re[0], 0.5f) && exactlyEqual (m.rows[k].im[0], -0.25f)) << "row " << k;
        }
        if (k >= 4)
        {
            EXPECT_TRUE (isZero (m.rows[k].re[5]) && isZero (m.rows[k].im[5])) << "row " << k;
        }
    }
    EXPECT_EQ (std::bit_cast<uint32_t> (sums.left[2]), 0u);
    EXPECT_EQ (std::bit_cast<uint32_t> (sums.magnitude[2]), 0u);

    // Lane 5 sums exactly its first four rows.
    float left5 = 0.0f;
    for (int k = 0; k < 4; ++k)
        left5 += (-0.25f * -0.6f + 0.5f * -0.7f) * 1.0f;
    EXPECT_TRUE (exactlyEqual (sums.left[5], left5));
}
} // namespace
