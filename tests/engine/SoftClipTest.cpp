#include "engine/SoftClip.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace
{
TEST (SoftClip, PassesBelowTheKneeAndBendsAbove)
{
    for (const float x : { 0.0f, 0.3f, -0.5f, 0.9f, -0.9f })
        EXPECT_EQ (softClip (x), x);
    EXPECT_NEAR (softClip (1.0f), 0.938f, 0.0005f);
    EXPECT_NEAR (softClip (-1.0f), -0.938f, 0.0005f);
    EXPECT_NEAR (softClip (10.0f), 1.0f, 1e-6f);
}

// Whatever arrives, nothing leaves above 1.0 and nothing becomes NaN; the curve
// never turns back. Infinities land exactly on the ceiling. (A NaN input has
// no magnitude to bend and comes out as NaN; the engine never produces one.)
TEST (SoftClip, NeverAboveOneAndNeverNaNForAnyNumber)
{
    constexpr float inf = std::numeric_limits<float>::infinity();
    std::vector<float> inputs { inf, std::numeric_limits<float>::max(), 1.0e30f, 1.0e6f };
    for (float x = 0.0f; x < 20.0f; x += 0.001f)
        inputs.push_back (x);
    for (float x = 20.0f; x < 1.0e30f; x *= 1.5f)
        inputs.push_back (x);
    const auto positives = inputs.size();
    for (size_t i = 0; i < positives; ++i)
        inputs.push_back (-inputs[i]);

    for (const float x : inputs)
    {
        const float y = softClip (x);
        ASSERT_FALSE (std::isnan (y)) << x;
        ASSERT_LE (std::abs (y), 1.0f) << x;
        ASSERT_EQ (std::signbit (y), std::signbit (x)) << x;
    }
    EXPECT_EQ (softClip (inf), 1.0f);
    EXPECT_EQ (softClip (-inf), -1.0f);

    float previous = -1.0f;
    for (float x = 0.0f; x < 20.0f; x += 0.001f)
    {
        ASSERT_GE (softClip (x), previous) << x;
        previous = softClip (x);
    }
    EXPECT_TRUE (std::isnan (softClip (std::numeric_limits<float>::quiet_NaN())));
}
} // namespace
