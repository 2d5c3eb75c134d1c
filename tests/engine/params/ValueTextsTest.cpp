/*
 * Table-driven checks of the value-text functions: each is called with a value and 4, and the
 * result is compared as UTF-8 text.
 */
#include "engine/params/ValueTexts.h"

#include <gtest/gtest.h>

namespace
{
struct TextCase
{
    // One of the formatting functions under test; the test always passes 4 as its int argument.
    juce::String (*fn) (float, int);
    float value;
    const char* expected; // UTF-8
};

class ValueTexts : public ::testing::TestWithParam<TextCase> {};

TEST_P (ValueTexts, FormatsAsSpecified)
{
    const auto& c = GetParam();
    EXPECT_EQ (c.fn (c.value, 4).toStdString(), std::string (c.expected)) << "value " << c.value;
}

// Bipolar maps 0..1 onto -100..+100, so 0.7 gives +40 and 0.502 rounds to the centre text; pan
// 0.004 rounds to C.
INSTANTIATE_TEST_SUITE_P (
    All, ValueTexts,
    ::testing::Values (
        // Halves go to the even neighbour: 12.5 -> 12, 37.5 -> 38.
        TextCase { percentText, 0.0f, "0%" }, TextCase { percentText, 1.0f, "100%" },
        TextCase { percentText, 0.35f, "35%" }, TextCase { percentText, 0.125f, "12%" },
        TextCase { percentText, 0.375f, "38%" },
        TextCase { panText, -1.0f, "L100" }, TextCase { panText, 1.0f, "R100" }, TextCase { panText, 0.0f, "C" },
        TextCase { panText, -0.3f, "L30" }, TextCase { panText, 0.15f, "R15" }, TextCase { panText, 0.004f, "C" },
        TextCase { panText, 0.125f, "R12" }, TextCase { panText, -0.125f, "L12" },
        TextCase { bipolarText, 0.5f, "\xc2\xb1" "0" }, TextCase { bipolarText, 1.0f, "+100" },
        TextCase { bipolarText, 0.0f, "-100" }, TextCase { bipolarText, 0.7f, "+40" },
        TextCase { bipolarText, 0.25f, "-50" }, TextCase { bipolarText, 0.5625f, "+12" },
        TextCase { bipolarText, 0.502f, "\xc2\xb1" "0" },
        TextCase { decibelText, -3.0f, "-3.0 dB" }, TextCase { decibelText, 6.0f, "6.0 dB" },
        TextCase { decibelText, -30.0f, "-30.0 dB" }, TextCase { decibelText, 0.0f, "0.0 dB" }));
} // namespace
