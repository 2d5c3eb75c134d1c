#include "engine/fx/SubOscillator.h"

#include "engine/DspConstants.h"

#include <cmath>

// The sub has always turned its double phase with 2 pi cut to ten digits;
// the output is bit-exact, so it keeps that value rather than twoPi.
static constexpr double subTwoPi = 6.283185307;

void SubOscillator::reset() noexcept
{
    phase = 0.0;
    amplitude = 0.0f;
    frequency = 55.0f;
    target = 55.0f;
}

void SubOscillator::trigger (float f0, float velocity, float klang, float sampleRate) noexcept
{
    float f = f0;
    while (f > 70.0f)
        f *= 0.5f;

    target = f;
    // A quiet sub jumps to the new pitch; a sounding one glides there.
    if (amplitude < 0.01f)
        frequency = f;
    amplitude = velocity;
    decay = std::exp (-1.0f / ((klang * 0.7f + 0.12f) * sampleRate));
}

float SubOscillator::process (float sub, double sampleRate) noexcept
{
    if (! (sub > offThreshold && amplitude > 1e-5f))
        return 0.0f;

    frequency += (target - frequency) * 0.002f;
    phase += (double) frequency / sampleRate;
    if (phase >= 1.0)
        phase -= 1.0;
    const float out = (float) std::sin (phase * subTwoPi) * amplitude * sub * 0.5f;
    amplitude *= decay;
    return out;
}
