#include "engine/fx/GlowSaturation.h"

#include <gtest/gtest.h>
#include <limits>

namespace
{
// One sample at glow level g: a run of one.
void glowSaturate (float& left, float& right, float g)
{
    ::glowSaturate (&left, &right, &g, 1);
}
} // namespace

TEST (GlowSaturation, OffAtAQuarterAndBelow)
{
    for (const float g : { 0.0f, 0.1f, 0.25f })
        for (const float x : { 0.0f, 0.2f, -0.7f, 3.0f })
        {
            float l = x, r = -x;
            glowSaturate (l, r, g);
            EXPECT_EQ (l, x);
            EXPECT_EQ (r, -x);
        }
}

// Full glow drives quiet signals up and squashes loud ones, symmetrically.
TEST (GlowSaturation, FullGlowCompressesSymmetrically)
{
    float previousGain = std::numeric_limits<float>::max();
    for (float x = 0.01f; x < 2.0f; x += 0.01f)
    {
        float l = x, r = -x;
        glowSaturate (l, r, 1.0f);
        EXPECT_EQ (r, -l);
        const float gain = l / x;
        EXPECT_LT (gain, previousGain) << x;
        previousGain = gain;
    }
    float quiet = 0.01f, unused = 0.0f;
    glowSaturate (quiet, unused, 1.0f);
    EXPECT_GT (quiet, 0.014f);
}
