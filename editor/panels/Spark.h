#pragma once

#include <juce_graphics/juce_graphics.h>

#include <vector>

// One particle thrown off a ring when its smith strikes. Pixels and seconds;
// y grows downward, so a negative vy moves up.
struct Spark
{
    float x = 0.0f;
    float y = 0.0f;
    float vx = 0.0f;
    float vy = 0.0f;
    float life = 0.0f;
    float age = 0.0f;
};

// A newborn spark at `at`, from three uniform numbers in [0, 1): direction,
// speed (40 to 200 px/s, plus an upward kick) and lifetime (0.35 to 0.85 s).
Spark makeSpark (juce::Point<float> at, float u1, float u2, float u3) noexcept;

// Ages and moves every spark by dt seconds under gravity, then removes the
// dead ones in place, keeping the others' order. Never allocates.
void advanceSparks (std::vector<Spark>& sparks, float dt) noexcept;
