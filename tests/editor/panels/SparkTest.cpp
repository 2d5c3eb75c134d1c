/*
 * Checks the two spark helpers. makeSpark places a new spark at a given point and derives its
 * velocity and lifetime from three uniform numbers. advanceSparks steps a list of sparks by a time
 * step, pulls them downward, and removes those whose lifetime has run out while the survivors keep
 * their order.
 */
#include "editor/panels/Spark.h"

#include <gtest/gtest.h>
#include <vector>

namespace
{
TEST (SparkMotion, ASparkIsLaunchedFromThreeUniformNumbers)
{
    struct Case
    {
        float u1, u2, u3;
        float vx, vy, life;
    };
    // The expected lives all fit 0.35 plus half of u3: u3 = 0.2 gives 0.45, and u3 = 1 gives 0.85.
    const Case cases[] = {
        { 0.0f, 0.0f, 0.0f, 40.0f, -60.0f, 0.35f },
        { 0.25f, 1.0f, 1.0f, 0.0f, 140.0f, 0.85f },   // straight down at full speed
        { 0.75f, 0.5f, 0.5f, 0.0f, -180.0f, 0.6f },  // straight up: 120 plus the kick
        { 0.5f, 0.25f, 0.2f, -80.0f, -60.0f, 0.45f },
    };
    for (const auto& c : cases)
    {
        const auto s = makeSpark ({ 3.0f, 4.0f }, c.u1, c.u2, c.u3);
        EXPECT_EQ (s.x, 3.0f);
        EXPECT_EQ (s.y, 4.0f);
        EXPECT_NEAR (s.vx, c.vx, 1.0e-4f) << c.u1;
        EXPECT_NEAR (s.vy, c.vy, 1.0e-4f) << c.u1;
        EXPECT_FLOAT_EQ (s.life, c.life);
        EXPECT_EQ (s.age, 0.0f);
    }
}

TEST (SparkMotion, DeadSparksAreRemovedAndTheRestKeepTheirOrder)
{
    // Fields run x, y, vx, vy, life, age. After a 0.1 step the first spark reaches 0.55 against a
    // life of 0.5 and the third reaches 0.45 against 0.44, so both go.
    std::vector<Spark> sparks {
        { 0.0f, 0.0f, 10.0f, 0.0f, 0.5f, 0.45f }, // dies
        { 1.0f, 0.0f, 0.0f, -100.0f, 0.9f, 0.10f },
        { 2.0f, 0.0f, 0.0f, 0.0f, 0.44f, 0.35f }, // dies
        { 3.0f, 0.0f, 0.0f, 0.0f, 0.8f, 0.0f },
    };
    advanceSparks (sparks, 0.1f);
    ASSERT_EQ (sparks.size(), 2u);
    EXPECT_EQ (sparks[0].x, 1.0f);
    EXPECT_EQ (sparks[1].x, 3.0f);
    // Over 0.1 s the vertical speed grows by 38, and the position then moves with the new speed
    // rather than the old one.
    EXPECT_FLOAT_EQ (sparks[0].vy, -100.0f + 38.0f);
    EXPECT_FLOAT_EQ (sparks[0].y, (-100.0f + 38.0f) * 0.1f);
    EXPECT_FLOAT_EQ (sparks[1].age, 0.1f);
}
} // namespace
