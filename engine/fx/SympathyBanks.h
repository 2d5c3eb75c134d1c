#pragma once

#include "engine/params/ParamSnapshot.h"

#include <array>

// The other anvils on the floor ringing along with a strike: per smith, four
// complex one-pole resonators tuned to 1, 2, 3 and 6 times its fundamental.
// All sixteen live in flat arrays, smith by smith (resonator smith * 4 +
// partial), so one sample of every bank is a few vector operations.
class SympathyBanks
{
public:
    static constexpr int numPartials = 4;
    static constexpr int numResonators = numSmiths * numPartials;

    void reset() noexcept;

    // New tuning of one smith's bank for a strike at f0. The states are left as
    // they are, so a bank that still rings glides into the new pitch instead of
    // clicking.
    void retune (int smith, float f0, float klang, float sampleRate) noexcept;

    // A run of the bus, in place: each sample's mix of both sides, at `level`,
    // rings the banks, and the sum of their outputs (added one by one from
    // smith 0's first partial to smith 3's last) is added back to both sides.
    void process (float* left, float* right, int numSamples, float level) noexcept;

    // Every state is zero: with a zero input the banks stay so and add +0.
    bool isQuiet() const noexcept;

    using Values = std::array<float, numResonators>;
    alignas (32) Values rotCos {};
    alignas (32) Values rotSin {};
    alignas (32) Values gain {};
    alignas (32) Values re {};
    alignas (32) Values im {};
};
