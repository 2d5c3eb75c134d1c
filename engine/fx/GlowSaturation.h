#pragma once

// The forge's heat on the whole mix: a tanh drive that grows with the glow
// level g and is blended in from g = 0.25 (off) to about g = 1 (almost fully
// wet). Over a run of samples, sample i at glow level glow[i].
void glowSaturate (float* left, float* right, const float* glow, int numSamples) noexcept;
