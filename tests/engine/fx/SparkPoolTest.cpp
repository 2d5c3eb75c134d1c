#include "support/BusTestSupport.h"

#include <gtest/gtest.h>

namespace
{
constexpr double rate = 48000.0;

int activeGrains (const BusEffects& fx)
{
    return (int) std::count_if (fx.sparks.grains.begin(), fx.sparks.grains.end(),
                                [] (const SparkGrain& g) { return g.active; });
}

struct CountCase
{
    float amount;
    int grains;
};

class SparkPoolCount : public ::testing::TestWithParam<CountCase> {};

TEST_P (SparkPoolCount, AmountSetsTheNumberOfGrains)
{
    const auto c = GetParam();
    BusEffects fx;
    fx.prepare (rate);
    fx.spawnSparks (c.amount, 0.0f);
    EXPECT_EQ (activeGrains (fx), c.grains) << "amount " << c.amount;
}

INSTANTIATE_TEST_SUITE_P (Sparks, SparkPoolCount,
                          ::testing::Values (CountCase { 0.019f, 0 }, CountCase { 0.03f, 0 }, CountCase { 0.06f, 1 },
                                             CountCase { 0.25f, 3 }, // 2.5 rounds away from zero
                                             CountCase { 1.0f, 10 }, CountCase { 2.0f, 12 }, CountCase { 50.0f, 12 }));

TEST (SparkPool, FullPoolDropsTheRest)
{
    BusEffects fx;
    fx.prepare (rate);
    for (int i = 0; i < 6; ++i)
        fx.spawnSparks (2.0f, 0.0f);
    EXPECT_EQ (activeGrains (fx), SparkPool::numGrains);
}

// Grains crackle, lean towards the strike's side, and are gone within their
// longest wait plus their longest length.
TEST (SparkPool, GrainsSoundOnTheirSideAndEnd)
{
    BusEffects fx;
    fx.prepare (rate);
    const float amount = 1.0f;
    fx.spawnSparks (amount, 1.0f);
    const auto lifetime = (size_t) ((amount * 0.12f + 0.04f + 0.005f) * (float) rate) + 2;
    const auto out = runBus (fx, dryBus(), std::vector<float> (lifetime, 0.0f));

    double energyLeft = 0.0, energyRight = 0.0;
    for (size_t i = 0; i < lifetime; ++i)
    {
        energyLeft += out.left[i] * out.left[i];
        energyRight += out.right[i] * out.right[i];
    }
    EXPECT_GT (energyRight, 4.0 * energyLeft);
    EXPECT_GT (energyLeft, 0.0); // the spread reaches back over the centre
    EXPECT_EQ (activeGrains (fx), 0);

    const std::vector<float> silent (4800, 0.0f);
    EXPECT_EQ (runBus (fx, dryBus(), silent).right, silent);
}

// The generator is not part of what a reset restores: sparks after a reset
// are new ones, not a replay of the first strike.
TEST (SparkPool, ResetDoesNotRewindTheGenerator)
{
    BusEffects used, fresh;
    used.prepare (rate);
    fresh.prepare (rate);
    used.spawnSparks (1.0f, 0.0f);
    used.reset();
    EXPECT_EQ (activeGrains (used), 0);
    used.spawnSparks (1.0f, 0.0f);
    fresh.spawnSparks (1.0f, 0.0f);
    int same = 0;
    for (size_t i = 0; i < 10; ++i)
        same += used.sparks.grains[i].delay == fresh.sparks.grains[i].delay
                && used.sparks.grains[i].length == fresh.sparks.grains[i].length;
    EXPECT_LT (same, 10);
}
} // namespace
