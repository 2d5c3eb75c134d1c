#pragma once

#include <cmath>
#include <functional>

// The output is bit-exact by design, so these tests mean exact float
// comparison; spelling it through these keeps -Wfloat-equal for the rest.
inline bool exactlyEqual (float a, float b) noexcept
{
    return std::equal_to<float>() (a, b);
}

// True for +0 and -0, like `x == 0.0f`.
inline bool isZero (float x) noexcept
{
    return std::fpclassify (x) == FP_ZERO;
}
