#include "engine/fx/GlowSaturation.h"

#include "engine/fx/QuietFloor.h"

#include <algorithm>
#include <cmath>

void glowSaturate (float& left, float& right, float g) noexcept
{
    const float mix = std::clamp ((g - 0.25f) * 1.3f, 0.0f, 1.0f);
    // A dry blend adds exactly nothing; skip the three tanh calls.
    if (mix <= 0.0f)
        return;
    // Silence passes as it is: tanh (+0) is +0.
    if (isPlusZero (left) && isPlusZero (right))
        return;

    const float k = g * g * 5.0f + 1.0f;
    const float norm = 1.0f / std::tanh (k * 0.5f);
    left += (std::tanh (k * left * 0.5f) * norm * 0.5f - left) * mix;
    right += (std::tanh (k * right * 0.5f) * norm * 0.5f - right) * mix;
}
