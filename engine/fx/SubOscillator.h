#pragma once

// A sine under smith 1: its fundamental folded down to the lowest octave,
// struck with the hammer's velocity and left to die away.
class SubOscillator
{
public:
    // Everything back to fresh except the decay, which outlives a reset.
    void reset() noexcept;

    void trigger (float f0, float velocity, float klang, float sampleRate) noexcept;

    // The next sample at level `sub`; 0 (and no movement at all) while the
    // level is off or the sine has died away.
    float process (float sub, double sampleRate) noexcept;

    double phase = 0.0; // cycles, 0 <= phase < 1
    float amplitude = 0.0f;
    float decay = 0.999f;
    float frequency = 55.0f;
    float target = 55.0f;
};
