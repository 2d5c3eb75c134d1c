/*
 * Strike hooks either act at once or wait in per-kind queues, each tagged with the run sample it
 * precedes, and processRun then takes the collected run through each stage in turn. A caller
 * collects samples and fires hooks, then calls processRun, which applies each queue's hooks
 * between that stage's segments and leaves the output in runLeft and runRight. runLength is the
 * shared clock: it tags queued hooks, and both processRun and reset set it back to zero.
 */
#include "engine/fx/BusEffects.h"

#include "engine/DspConstants.h"
#include "engine/fx/GlowSaturation.h"
#include "engine/fx/QuietFloor.h"

#include <algorithm>
#include <cassert>

void BusEffects::prepare (double newSampleRate)
{
    sampleRate = newSampleRate;
    echo.prepare (sampleRate);
    room.prepare (sampleRate);
    // Reset comes after resizing, so queued hooks and a half-collected run from the old rate are
    // dropped.
    reset();
}

void BusEffects::reset() noexcept
{
    sympathy.reset();
    sub.reset();
    sparks.reset();
    echo.reset();
    room.reset();
    runLength = 0;
    retunes.count = 0;
    subTriggers.count = 0;
    sparkSpawns.count = 0;
}

template <typename Event>
void BusEffects::enqueue (Queue<Event>& queue, const Event& event) noexcept
{
    // A release build drops the hook here silently; only a caller asking canCollect first keeps
    // the queue from filling.
    assert (queue.count < maxQueued && "a strike hook found its queue full and was dropped");
    if (queue.count < maxQueued)
        queue.events[(size_t) queue.count++] = event;
}

void BusEffects::retuneSympathy (int smith, float f0, float klang) noexcept
{
    // With nothing collected the hook acts at once; otherwise runLength is the index of the next
    // sample collected, so after 3 samples the hook is tagged 3 and applied just before sample 3.
    if (runLength == 0)
        sympathy.retune (smith, f0, klang, (float) sampleRate);
    else
        enqueue (retunes, { runLength, smith, f0, klang });
}

void BusEffects::triggerSub (float f0, float velocity, float klang) noexcept
{
    if (runLength == 0)
        sub.trigger (f0, velocity, klang, (float) sampleRate);
    else
        enqueue (subTriggers, { runLength, f0, velocity, klang });
}

void BusEffects::spawnSparks (float amount, float pan) noexcept
{
    if (runLength == 0)
        sparks.spawn (amount, pan, (float) sampleRate);
    else
        enqueue (sparkSpawns, { runLength, amount, pan });
}

template <typename Event, typename Apply, typename Run>
void BusEffects::runBetween (Queue<Event>& queue, int numSamples, Apply&& apply, Run&& run) noexcept
{
    int from = 0;
    // Offsets never decrease, since runLength only grows while a run is collected. With 10 samples
    // and hooks at 0 and 4, this applies, runs 0–4, applies, runs 4–10; hooks sharing an offset
    // apply back to back.
    for (int e = 0; e < queue.count; ++e)
    {
        const auto& event = queue.events[(size_t) e];
        if (event.offset > from)
        {
            run (from, event.offset);
            from = event.offset;
        }
        apply (event);
    }
    if (numSamples > from)
        run (from, numSamples);
    queue.count = 0;
}

void BusEffects::processRun (const ParamSnapshot& snap, double bpm) noexcept
{
    const int n = runLength;
    const auto rate = (float) sampleRate;

    runBetween (
        retunes, n, [&] (const Retune& e) { sympathy.retune (e.smith, e.f0, e.klang, rate); },
        [&] (int from, int to)
        {
            // While "sympati" is off the banks stand still and keep what they hold.
            if (snap.sympati > offThreshold)
                sympathy.process (runLeft.data() + from, runRight.data() + from, to - from, snap.sympati);
        });

    runBetween (
        subTriggers, n, [&] (const SubTrigger& e) { sub.trigger (e.f0, e.velocity, e.klang, rate); },
        [&] (int from, int to)
        {
            for (int i = from; i < to; ++i)
            {
                const float subOut = sub.process (snap.sub, sampleRate);
                runLeft[(size_t) i] += subOut;
                runRight[(size_t) i] += subOut;
            }
        });

    runBetween (
        sparkSpawns, n, [&] (const SparkSpawn& e) { sparks.spawn (e.amount, e.pan, rate); },
        [&] (int from, int to) { sparks.process (runLeft.data() + from, runRight.data() + from, to - from); });

    glowSaturate (runLeft.data(), runRight.data(), runGlow.data(), n);

    echo.process (runLeft.data(), runRight.data(), n, snap.eko, snap.ekotid, bpm);
    room.process (runLeft.data(), runRight.data(), n, snap.rum);

    runLength = 0;
}

bool BusEffects::isSilent (const ParamSnapshot& snap) const noexcept
{
    // An off sympathy stage counts as silent whatever its banks hold, since processRun then never
    // processes them.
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
