#include "engine/fx/BusEffects.h"

#include "engine/DspConstants.h"
#include "engine/fx/GlowSaturation.h"
#include "engine/fx/QuietFloor.h"

#include <algorithm>

void BusEffects::prepare (double newSampleRate)
{
    sampleRate = newSampleRate;
    echo.prepare (sampleRate);
    room.prepare (sampleRate);
    reset();
}

void BusEffects::reset() noexcept
{
    sympathy.reset();
    sub.reset();
    sparks.reset();
    echo.reset();
    room.reset();
}

void BusEffects::retuneSympathy (int smith, float f0, float klang) noexcept
{
    sympathy.retune (smith, f0, klang, (float) sampleRate);
}

void BusEffects::triggerSub (float f0, float velocity, float klang) noexcept
{
    sub.trigger (f0, velocity, klang, (float) sampleRate);
}

void BusEffects::spawnSparks (float amount, float pan) noexcept
{
    sparks.spawn (amount, pan, (float) sampleRate);
}

void BusEffects::process (float& left, float& right, const ParamSnapshot& snap, double bpm, float glowLevel) noexcept
{
    // While "sympati" is off the banks stand still and keep what they hold.
    // Resting banks fed with +0 would stay at rest and add +0.
    if (snap.sympati > offThreshold && ! (isPlusZero (left) && isPlusZero (right) && sympathy.isQuiet()))
    {
        const float sum = sympathy.process ((left + right) * 0.5f * snap.sympati * 0.6f);
        left += sum * 0.8f;
        right += sum * 0.8f;
    }

    const float subOut = sub.process (snap.sub, sampleRate);
    left += subOut;
    right += subOut;

    sparks.process (left, right);
    glowSaturate (left, right, glowLevel);
    echo.process (left, right, snap.eko, snap.ekotid, bpm);
    room.process (left, right, snap.rum);
}

bool BusEffects::isSilent (const ParamSnapshot& snap) const noexcept
{
    return (! (snap.sympati > offThreshold) || sympathy.isQuiet())
        && ! (snap.sub > offThreshold && sub.amplitude > 1e-5f)
        && sparks.activeCount == 0
        && echo.isSilent (snap.eko)
        && room.isSilent (snap.rum);
}

void BusEffects::skipSilence (const ParamSnapshot& snap, int numSamples) noexcept
{
    echo.skipSilence (snap.eko, numSamples);
    room.skipSilence (snap.rum, numSamples);
}
