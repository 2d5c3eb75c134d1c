#include "engine/BusEffects.h"

// Stand-in: the effect stages are not built yet; the signal passes unchanged.

void BusEffects::prepare (double newSampleRate)
{
    sampleRate = newSampleRate;
    reset();
}

void BusEffects::reset() noexcept {}
void BusEffects::retuneSympathy (int, float, float) noexcept {}
void BusEffects::triggerSub (float, float, float) noexcept {}
void BusEffects::spawnSparks (float, float) noexcept {}
void BusEffects::process (float&, float&, const ParamSnapshot&, double, float) noexcept {}
