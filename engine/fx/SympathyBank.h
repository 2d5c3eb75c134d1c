#pragma once

#include <array>

// Four complex one-pole resonators tuned to 1, 2, 3 and 6 times a smith's
// fundamental: the other anvils on the floor ringing along with a strike.
class SympathyBank
{
public:
    static constexpr int numPartials = 4;

    void reset() noexcept;

    // New tuning for a strike at f0. The states are left as they are, so a bank
    // that still rings glides into the new pitch instead of clicking.
    void retune (float f0, float klang, float sampleRate) noexcept;

    // Advances every resonator by one sample and adds their outputs to `sum`
    // (partial by partial, so the banks of all smiths add up in one running sum).
    void process (float in, float& sum) noexcept;

    // Every state is zero: with a zero input the bank stays so and adds +0.
    bool isQuiet() const noexcept;

    std::array<float, numPartials> rotCos {}, rotSin {}, re {}, im {}, gain {};
};
