/*
 * Creates sparks from three uniform numbers and moves them with explicit Euler steps. Velocity
 * gains gravity before position moves, so each step already uses the updated speed.
 */
#include "editor/panels/Spark.h"

#include "engine/DspConstants.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr float upwardKick = 60.0f;
constexpr float gravity = 380.0f;
} // namespace

Spark makeSpark (juce::Point<float> at, float u1, float u2, float u3) noexcept
{
    const float angle = u1 * twoPi;
    const float speed = u2 * 160.0f + 40.0f;

    Spark s;
    s.x = at.x;
    s.y = at.y;
    s.vx = std::cos (angle) * speed;
    // upwardKick biases sparks upward. Example: u2 = 0.5 gives a speed of 120.
    s.vy = std::sin (angle) * speed - upwardKick;
    s.life = u3 * 0.5f + 0.35f;
    s.age = 0.0f;
    return s;
}

void advanceSparks (std::vector<Spark>& sparks, float dt) noexcept
{
    for (auto& s : sparks)
    {
        s.age += dt;
        s.vy += gravity * dt;
        s.x += s.vx * dt;
        s.y += s.vy * dt;
    }

    sparks.erase (std::remove_if (sparks.begin(), sparks.end(), [] (const Spark& s) { return s.age >= s.life; }),
                  sparks.end());
}
