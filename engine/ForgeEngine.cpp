/*
 * Turns a parameter snapshot, the host transport and note events into stereo output, one sample at
 * a time. render checks the transport, publishes it to the editor atomics and works out a
 * BlockSetup once. It then either takes a silent shortcut or, for each sample, applies due events,
 * smooths glow and gain, runs the step clocks, releases due pending strikes and collects the voice
 * mix into the bus effects, whose runs finishRun scales by runGain and soft-clips. strike starts
 * voices and queues bounces and chained strikes, which releasePending plays once sampleCount
 * reaches them. Until prepare gets a usable rate, render writes zeros.
 */
#include "engine/ForgeEngine.h"

#include "engine/sequencer/GestureNote.h"
#include "engine/sequencer/Hash.h"
#include "engine/sequencer/HitDecision.h"
#include "engine/sequencer/MusicalTables.h"
#include "engine/sequencer/NoteChoice.h"
#include "engine/DspConstants.h"
#include "engine/SoftClip.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

namespace
{
// reset fills lastStep and lastPeriod with this, so runStepClock compares the first located step
// after a reset against it rather than against a real step.
constexpr int64_t noStep = std::numeric_limits<int64_t>::min();
// Indexed by the smith's hammer clamped to 0..3, it scales the sparks each strike spawns; hammer 3
// gives a tenth of hammer 0's amount.
constexpr std::array<float, 4> sparkFactorByHammer { 1.0f, 0.25f, 1.2f, 0.1f };
// Notes below this only set or clear their held key; they never transpose or play a key voice.
constexpr int firstKeyboardNote = 36;

// The clamp turns an out-of-range smith into the first or last smith instead of reading past the
// array.
const SmithSettings& settingsOf (const ParamSnapshot& snap, int32_t smith) noexcept
{
    return snap.smiths[(size_t) std::clamp (smith, 0, numSmiths - 1)];
}

// Compares representations, not values, so +0 and -0 differ; renderSilence needs exact bit
// equality to know the smoothing has stopped moving.
bool sameBits (float a, float b) noexcept
{
    return std::bit_cast<uint32_t> (a) == std::bit_cast<uint32_t> (b);
}

// Keeps a float-to-integer conversion defined for any value.
int32_t truncToInt (float x) noexcept
{
    // The negated test also catches NaN, which gives 0; values at or below -2e9 give -2000000000
    // and large ones are capped at 2e9, so the cast only ever sees a float that fits in int32_t.
    if (! (x > -2.0e9f))
        return x < 0.0f ? -2000000000 : 0;
    return static_cast<int32_t> (std::min (x, 2.0e9f));
}
} // namespace

ForgeEngine::ForgeEngine()
{
    // Voices are bound in whole groups: with a width of 8, voice 13 uses lane 5 of group 1.
    static_assert (numVoices % (int) ModeLanes::width == 0);
    for (size_t i = 0; i < voices.size(); ++i)
        voices[i].bindModes (voiceModes[i / ModeLanes::width], i % ModeLanes::width);
}

void ForgeEngine::prepare (double newSampleRate, int)
{
    // The negated comparison also rejects NaN; a rejected rate leaves the engine unprepared, so
    // render writes only zeros.
    if (! std::isfinite (newSampleRate) || ! (newSampleRate > 0.0))
    {
        prepared = false;
        return;
    }

    sampleRate = newSampleRate;
    for (auto& v : voices)
        v.sampleRate = static_cast<float> (sampleRate);
    effects.prepare (sampleRate);
    prepared = true;
    // prepared is set first, and reset then gives every voice the new rate.
    reset();
}

void ForgeEngine::reset() noexcept
{
    for (auto& v : voices)
    {
        v.reset();
        v.sampleRate = static_cast<float> (sampleRate);
    }
    effects.reset();
    // Both clocks start at noStep, so the first step each smith sees after a reset counts as new.
    lastStep.fill (noStep);
    lastPeriod.fill (noStep);
    pendingCount = 0;
    sampleCount = 0;
    heldKeys.fill (false);
    glowLevel = 0.5f;
    outputGain = 0.7f;
    voiceSerial = 0;
}

void ForgeEngine::render (const ParamSnapshot& snap, double bpm, double ppq, bool isPlaying, float* left,
                          float* right, int numSamples, const NoteEvent* events, int numEvents) noexcept
{
    // Nothing is written or published for an empty block.
    if (numSamples < 1)
        return;

    if (! prepared)
    {
        std::fill (left, left + numSamples, 0.0f);
        std::fill (right, right + numSamples, 0.0f);
        return;
    }

    // A tempo or position that is no usable number stops the step clocks
    // rather than feeding them garbage; voices and effects ring on.
    const bool usableTransport = std::isfinite (bpm) && bpm > 0.0 && std::isfinite (ppq);
    if (! usableTransport)
    {
        // For example, bpm NaN with ppq 4.0 gives 120 bpm at ppq 4.0, but with isPlaying false
        // neither runStepClocks nor settleIdleStepClocks moves a clock.
        bpm = std::isfinite (bpm) && bpm > 0.0 ? bpm : 120.0;
        ppq = std::isfinite (ppq) ? ppq : 0.0;
        isPlaying = false;
    }

    // Publishing comes before any event is applied, so doubleSpeed shows the key as it stood when
    // the block began.
    publishBlockStart (ppq, bpm, isPlaying);
    const auto block = beginBlock (snap, bpm, ppq, isPlaying);

    // Only the first event is checked, so events must arrive sorted by sampleOffset, which
    // renderSamples also relies on; an event at or beyond numSamples is never applied in this
    // call.
    const bool noEvents = numEvents < 1 || events[0].sampleOffset >= numSamples;
    if (noEvents && isSilent (snap, block))
        renderSilence (snap, block, left, right, numSamples);
    else
        renderSamples (snap, block, left, right, numSamples, events, numEvents);

    // This runs after all samples, so the idle clocks see the speed key as this block's events
    // left it.
    settleIdleStepClocks (snap, block, numSamples);
    publishBlockEnd();
}

void ForgeEngine::publishBlockStart (double ppq, double bpm, bool isPlaying) noexcept
{
    position.exchange (ppq);
    tempo.exchange (bpm);
    playing.exchange (isPlaying);
    doubleSpeed.exchange (heldKeys[gestureDoubleSpeed]);
}

void ForgeEngine::publishBlockEnd() noexcept
{
    transposition.exchange (heldTranspose);
    int32_t gesture = -1;
    // Scans the gesture range upward, so the highest held gesture key is published, or -1 when
    // none is held.
    for (int note = gestureBarsOnly; note <= gestureHarden; ++note)
        if (heldKeys[(size_t) note])
            gesture = note;
    gestureNote.exchange (gesture);
}

ForgeEngine::BlockSetup ForgeEngine::beginBlock (const ParamSnapshot& snap, double bpm, double ppq, bool isPlaying) const noexcept
{
    BlockSetup block;
    block.bpm = bpm;
    block.ppq = ppq;
    // At 120 bpm and 48000 Hz this is 2 / 48000, about 4.17e-5 beats per sample.
    block.beatsPerSample = bpm / 60.0 / sampleRate;
    block.playing = isPlaying;
    // A one-pole coefficient with a 30 ms time constant: at 48000 Hz it is 1 - exp (-1 / 1440),
    // about 0.000694 per sample.
    block.smoothing = 1.0f - std::exp (-1.0f / (static_cast<float> (sampleRate) * 0.03f));
    // heldKeys is read before this block's events, so pressing the glow key changes the target
    // from the next block on.
    block.glowTarget = heldKeys[gestureGlow] ? 1.0f : snap.glod;

    // The step grids hold for the whole block; the double-speed key, which
    // events may press mid-block, only chooses between the two.
    for (int32_t s = 0; s < numSmiths; ++s)
        block.grids[(size_t) s] = { makeStepGrid (snap, stepBeats (snap, s, false)),
                                    makeStepGrid (snap, stepBeats (snap, s, true)) };
    return block;
}

bool ForgeEngine::isSilent (const ParamSnapshot& snap, const BlockSetup& block) const noexcept
{
    // Any queued strike may fall due in this block, so the block must render.
    if (pendingCount > 0)
        return false;
    // A playing transport with any smith on can strike at any sample.
    if (block.playing)
        for (const auto& s : snap.smiths)
            if (s.on)
                return false;
    for (const auto& v : voices)
        if (v.sounding)
            return false;
    return effects.isSilent (snap);
}

void ForgeEngine::smoothLevels (const ParamSnapshot& snap, const BlockSetup& block) noexcept
{
    // Both levels move a fixed fraction of the way to their targets each sample.
    glowLevel += (block.glowTarget - glowLevel) * block.smoothing;
    outputGain += (snap.volymGain - outputGain) * block.smoothing;
}

void ForgeEngine::renderSilence (const ParamSnapshot& snap, const BlockSetup& block, float* left, float* right,
                                 int numSamples) noexcept
{
    // Nothing sounds and nothing can start: every stage would turn +0 into +0.
    // Only the smoothed levels move, and the output stage still sees them.
    // Once a sample leaves both levels exactly as they were, every later
    // sample of the block would too: the rest of the block is that sample.
    for (int i = 0; i < numSamples; ++i)
    {
        const float glowBefore = glowLevel, gainBefore = outputGain;
        smoothLevels (snap, block);
        left[i] = right[i] = softClip (0.0f * outputGain);
        if (sameBits (glowBefore, glowLevel) && sameBits (gainBefore, outputGain))
        {
            std::fill (left + i + 1, left + numSamples, left[i]);
            std::fill (right + i + 1, right + numSamples, right[i]);
            break;
        }
    }
    // The bus and sampleCount still advance by the whole block, so hash keys and pending due times
    // stay aligned with real time.
    effects.skipSilence (snap, numSamples);
    sampleCount += numSamples;
}

void ForgeEngine::renderSamples (const ParamSnapshot& snap, const BlockSetup& block, float* left, float* right,
                                 int numSamples, const NoteEvent* events, int numEvents) noexcept
{
    // The voice mix is collected for the bus, which then runs over it stage by
    // stage; the run is finished before it could overflow with a sample's strikes.
    int runStart = 0;
    int nextEvent = 0;
    for (int i = 0; i < numSamples; ++i)
    {
        // A full run is flushed before the sample, and runStart moves with it, so runGain's index
        // i - runStart restarts at zero together with the bus's new run.
        if (! effects.canCollect (maxStrikesPerSample))
        {
            finishRun (snap, block, left + runStart, right + runStart);
            runStart = i;
        }

        // Events come before the clocks, so a key pressed at offset i already affects the strikes
        // of sample i.
        while (nextEvent < numEvents && events[nextEvent].sampleOffset <= i)
            applyEvent (events[nextEvent++], snap);

        // Smoothing first means a strike in this sample takes this sample's glow in
        // makeVoiceParams.
        smoothLevels (snap, block);

        if (block.playing)
            runStepClocks (snap, block, i);

        // Release follows the clocks, so a record a strike queues due on this very sample is still
        // played now.
        releasePending (snap);

        float l = 0.0f, r = 0.0f;
        mixVoices (l, r);
        // Gain is applied after the bus has processed the run, so each sample's gain is kept until
        // finishRun.
        runGain[(size_t) (i - runStart)] = outputGain;
        effects.collect (l, r, glowLevel);
        // Advancing last keeps one sampleCount for every strike of the sample, which the seeds and
        // due times use.
        ++sampleCount;
    }
    finishRun (snap, block, left + runStart, right + runStart);
}

void ForgeEngine::finishRun (const ParamSnapshot& snap, const BlockSetup& block, float* left, float* right) noexcept
{
    const int n = effects.collected();
    effects.processRun (snap, block.bpm);
    for (int i = 0; i < n; ++i)
    {
        // The bus result is scaled by the gain that held at that sample, then soft-clipped.
        left[i] = softClip (effects.runLeft[(size_t) i] * runGain[(size_t) i]);
        right[i] = softClip (effects.runRight[(size_t) i] * runGain[(size_t) i]);
    }
}

void ForgeEngine::runStepClocks (const ParamSnapshot& snap, const BlockSetup& block, int sample) noexcept
{
    // For example, ppq 8.0 and sample 240 at 4.17e-5 beats per sample give a position of about
    // 8.01.
    const double p = static_cast<double> (sample) * block.beatsPerSample + block.ppq;
    const size_t speed = heldKeys[gestureDoubleSpeed] ? 1 : 0;
    // A smith that is off only remembers where its clock stood: that is
    // settled once, at the block's last sample (settleIdleStepClocks).
    for (int32_t s = 0; s < numSmiths; ++s)
        if (snap.smiths[(size_t) s].on)
            runStepClock (s, snap, block.grids[(size_t) s][speed], p, block.beatsPerSample);
}

void ForgeEngine::settleIdleStepClocks (const ParamSnapshot& snap, const BlockSetup& block, int numSamples) noexcept
{
    if (! block.playing)
        return;
    // The clock of a smith that is off strikes nothing, so its state after the
    // block is that of its call at the last sample, under the speed key as the
    // block's events left it.
    const double p = static_cast<double> (numSamples - 1) * block.beatsPerSample + block.ppq;
    const size_t speed = heldKeys[gestureDoubleSpeed] ? 1 : 0;
    for (int32_t s = 0; s < numSmiths; ++s)
        if (! snap.smiths[(size_t) s].on)
            runStepClock (s, snap, block.grids[(size_t) s][speed], p, block.beatsPerSample);
}

void ForgeEngine::mixVoices (float& left, float& right) noexcept
{
    // Each group of voices is rendered together and adds into left and right.
    for (size_t g = 0; g < voiceModes.size(); ++g)
        ForgeVoice::renderGroup (std::span (voices).subspan (g * ModeLanes::width, ModeLanes::width), voiceModes[g], left, right);
}

void ForgeEngine::runStepClock (int32_t smith, const ParamSnapshot& snap, const StepGrid& grid, double ppq,
                                double beatsPerSample) noexcept
{
    const auto& settings = snap.smiths[(size_t) smith];
    const auto where = locateStep (grid, ppq);

    // Runs every sample but acts only when the step or period changes, so each step is taken at
    // most once per smith.
    if (where.step == lastStep[(size_t) smith] && where.period == lastPeriod[(size_t) smith])
        return;
    // The step is recorded even when it is then skipped, so a late or idle step is not tried again
    // on later samples.
    lastStep[(size_t) smith] = where.step;
    lastPeriod[(size_t) smith] = where.period;

    // A step first seen well after it began (a jump, a late block) is used up.
    if (! settings.on || where.fraction > 0.3)
        return;

    const auto hit = decideHit (snap, smith, where.step, where.period);
    if (! hit.strikes)
        return;

    // Gesture 24 keeps the steps that start on a bar line, judged by the
    // step's nominal start so rounding never silences a downbeat.
    if (heldKeys[gestureBarsOnly] && ! where.onBarLine)
        return;

    const float pitch = degreeToPitch (smith, hit.degree, heldTranspose, hit.ghost, snap);
    // For example, 0.25 beats at 4.17e-5 beats per sample is about 6000 samples.
    const auto stepSamples = static_cast<float> (grid.stepBeats / beatsPerSample);
    strike (smith, pitch, hit.velocity, hit.loopIndex, snap, stepSamples, true);
}

void ForgeEngine::applyEvent (const NoteEvent& e, const ParamSnapshot& snap) noexcept
{
    // The range check comes before heldKeys is indexed.
    if (e.note < 0 || e.note > 127)
        return;

    heldKeys[(size_t) e.note] = e.on;

    // Hardening raises each sounding voice to at least 0.85 and clears its countdown; this note
    // never plays or transposes.
    if (e.note == gestureHarden && e.on)
    {
        for (auto& v : voices)
        {
            if (v.sounding)
            {
                v.params.hardning = std::max (v.params.hardning, 0.85f);
                v.hardenCountdown = 0;
            }
        }
        return;
    }

    if (e.note < firstKeyboardNote)
        return;

    // In mode 0 every keyboard note-on or note-off recomputes the transposition; in mode 1 only
    // note-ons play, and a note-off stops nothing; other modes do neither.
    if (snap.keys == 0)
        updateTranspose (snap);
    else if (snap.keys == 1 && e.on)
        playKey (e.note, e.velocity, snap);
}

void ForgeEngine::playKey (int32_t note, float velocity, const ParamSnapshot& snap) noexcept
{
    // The smith chosen by spel gives the sound; velocity is kept within 0.3..1 and the duration is
    // fixed at 0.25.
    const auto smith = std::clamp (snap.spel, 0, numSmiths - 1);
    const auto v = std::clamp (velocity, 0.3f, 1.0f);
    const auto params = makeVoiceParams (smith, static_cast<float> (note), v, snap, 0.25f);

    // Key voices 24..31 rotate regardless of whether they still sound; the smiths' voices are
    // 0..23, so chooseVoice never takes one of these.
    auto& voice = voices[(size_t) (firstKeyVoice + keyVoice)];
    keyVoice = (keyVoice + 1) % numKeyVoices;
    voice.smith = smith;
    voice.stamp = ++voiceSerial;
    // A keyboard note rings its voice alone: it calls no bus hook (see maxStrikesPerSample).
    voice.noteOn (params, false);
}

void ForgeEngine::updateTranspose (const ParamSnapshot& snap) noexcept
{
    int held = 0, lowest = -1;
    // The scan runs downward, so lowest ends as the lowest held key.
    for (int k = 127; k >= firstKeyboardNote; --k)
    {
        if (heldKeys[(size_t) k])
        {
            ++held;
            lowest = k;
        }
    }

    // Cleared first, so with one key or none makeVoiceParams falls back to the snapshot's chord.
    heldChordSize = 0;
    if (held == 0)
    {
        heldTranspose = 0;
        return;
    }

    // The lowest key's pitch class relative to grund, folded into -5..6: with lowest 40 and grund
    // 7, (4 + 24 - 7) % 12 = 9, which becomes -3.
    int32_t t = ((lowest % 12) + 24 - snap.grund) % 12;
    if (t < 0)
        t += 12;
    if (t > 6)
        t -= 12;
    heldTranspose = t;

    // Intervals above the lowest key, starting with 0 and capped at five: keys 48, 52 and 55 give
    // 0, 4 and 7.
    if (held >= 2)
        for (int k = lowest; k <= 127 && heldChordSize < 5; ++k)
            if (heldKeys[(size_t) k])
                heldChord[(size_t) heldChordSize++] = k - lowest;
}

VoiceParams ForgeEngine::makeVoiceParams (int32_t smith, float pitch, float velocity, const ParamSnapshot& snap,
                                          float duration) const noexcept
{
    const auto& s = settingsOf (snap, smith);
    const float g = glowLevel;

    VoiceParams p;
    p.material = s.mat;
    p.hammer = s.ham;
    p.pitch = pitch;
    p.velocity = velocity;
    // Glow moves klang by up to ±0.225 and ljus by up to ±0.25 around glow 0.5, clamped to 0..1.
    p.klang = std::clamp (s.klang + (g - 0.5f) * 0.45f, 0.0f, 1.0f);
    p.ljus = std::clamp (s.ljus + (g - 0.5f) * 0.5f, 0.0f, 1.0f);
    p.hammare = snap.hammare;
    p.rost = snap.rost;
    p.hardning = snap.hardning;
    p.pan = s.pan;
    // Both are squared: niva 0.5 gives level 0.4 and glid 0.5 gives glide 0.1.
    p.level = s.niva * s.niva * 1.6f;
    p.glide = s.glid * s.glid * 0.4f;
    p.duration = duration;

    if (heldChordSize >= 2)
    {
        p.chord = heldChord.data();
        p.chordSize = heldChordSize;
    }
    else
    {
        const auto chord = chordIntervals (snap.ackord);
        p.chord = chord.data();
        p.chordSize = static_cast<int32_t> (chord.size());
    }

    // truncToInt keeps the conversion defined for any pitch, and the unsigned arithmetic wraps by
    // definition; the sampleCount hash makes the same smith and pitch seed differently on
    // different samples.
    const uint32_t own = static_cast<uint32_t> (smith) * 977u - static_cast<uint32_t> (truncToInt (pitch * -13.0f));
    p.seed = own ^ (hashKey (sampleCount) * 0x9E3779B1u);
    return p;
}

int32_t ForgeEngine::chooseVoice (int32_t smith) const noexcept
{
    // Smith s owns voices s * 6 to s * 6 + 5.
    const int first = smith * voicesPerSmith;

    for (int i = first; i < first + voicesPerSmith; ++i)
        if (! voices[(size_t) i].sounding)
            return i;

    // All six sound: steal the one with the lowest score (earlier index on a tie).
    int best = first;
    float bestScore = std::numeric_limits<float>::max();
    for (int i = first; i < first + voicesPerSmith; ++i)
    {
        const auto& v = voices[(size_t) i];
        // The age term is tiny, so loudness decides; between equally loud voices the one started
        // most recently scores lowest.
        const float score = v.loudness + 1e-7f * static_cast<float> (voiceSerial - v.stamp);
        if (score < bestScore)
        {
            bestScore = score;
            best = i;
        }
    }
    return best;
}

void ForgeEngine::strike (int32_t smith, float pitch, float velocity, int32_t loopIndex, const ParamSnapshot& snap,
                          float stepSamples, bool fromSequencer) noexcept
{
    smith = std::clamp (smith, 0, numSmiths - 1);
    const auto& s = snap.smiths[(size_t) smith];

    // Seconds of the step times a klang factor: 6000 samples at 48000 Hz with klang 0.5 gives
    // 0.125 * 1.3 = 0.1625 s.
    const float duration = static_cast<float> (static_cast<double> (stepSamples) / sampleRate) * (s.klang * 1.4f + 0.6f);
    const auto params = makeVoiceParams (smith, pitch, velocity, snap, duration);

    bool legato = false;
    int32_t index = 0;
    // With glide on, the smith's previous voice is reused as a legato note, whether or not it
    // still sounds.
    if (s.glid > offThreshold && lastVoice[(size_t) smith] >= 0)
    {
        index = lastVoice[(size_t) smith];
        legato = true;
    }
    else
    {
        index = chooseVoice (smith);
    }

    auto& voice = voices[(size_t) index];
    voice.smith = smith;
    voice.stamp = ++voiceSerial;
    voice.noteOn (params, legato);
    lastVoice[(size_t) smith] = index;

    hitCount[(size_t) smith].fetch_add (1u);
    lastNote[(size_t) smith].store (static_cast<int32_t> (std::lroundf (pitch)), std::memory_order_relaxed);
    // Released strikes pass -1, so they leave the last loop index unchanged.
    if (loopIndex >= 0)
        lastLoopIndex[(size_t) smith] = loopIndex;

    // Standard MIDI tuning: pitch 57 gives 220 Hz.
    const float f0 = std::pow (2.0f, (pitch - 69.0f) / 12.0f) * 440.0f;
    effects.retuneSympathy (smith, f0, s.klang);
    if (smith == 0)
        effects.triggerSub (f0, velocity, s.klang);

    const float hammerFactor = sparkFactorByHammer[(size_t) std::clamp (s.ham, 0, 3)];
    effects.spawnSparks ((snap.hammare * 1.2f + 0.4f) * hammerFactor * snap.gnistor * velocity, s.pan);

    // Bounces and chained strikes never bounce or chain again.
    if (! fromSequencer)
        return;

    // Up to five bounces, each later by a shrinking gap and quieter by 0.62: a 6000-sample step
    // gives offsets 3000, 4860 and 6013 with velocities scaled by 0.62, 0.3844 and 0.238.
    const auto bounces = std::clamp (std::lroundf (s.studs * 5.0f), 0L, 5L);
    float interval = stepSamples * 0.5f, t = 0.0f, v = velocity;
    for (long b = 0; b < bounces; ++b)
    {
        t += interval;
        interval *= 0.62f;
        v *= 0.62f;
        queue ({ sampleCount + static_cast<int64_t> (t), smith, pitch, v, stepSamples });
    }

    if (s.kedja > offThreshold)
    {
        // The chain passes to the next smith, with smith 3 wrapping to 0.
        const auto next = (smith + 1) % 4;
        // The key changes every 256 samples, so the chain decision varies over time.
        const auto chainKey = hashKey (sampleCount >> 8);
        if (snap.smiths[(size_t) next].on && s.kedja > hashUnit (hashKey (snap.seed), hashKey (smith), chainKey, 5u))
        {
            const auto degree = loopValue (next, lastLoopIndex[(size_t) next], 0, snap);
            const auto pitch2 = degreeToPitch (next, degree, heldTranspose, false, snap);
            // The chained strike falls one step later, at the next smith's last loop degree, with
            // velocity scaled by 0.5 to 0.9 as kedja grows.
            queue ({ sampleCount + static_cast<int64_t> (stepSamples), next, pitch2, velocity * (s.kedja * 0.4f + 0.5f),
                     stepSamples });
        }
    }
}

void ForgeEngine::queue (const PendingStrike& record) noexcept
{
    // A full queue drops the new record.
    if (pendingCount >= maxPending)
        return;
    // An empty queue starts firstDue afresh, so a stale value left after the last release never
    // matters.
    firstDue = pendingCount == 0 ? record.due : std::min (firstDue, record.due);
    pending[(size_t) pendingCount++] = record;
}

void ForgeEngine::releasePending (const ParamSnapshot& snap) noexcept
{
    // Most samples release nothing: the earliest due time says so without a look at every record.
    if (pendingCount == 0 || firstDue > sampleCount)
        return;

    int32_t i = 0;
    while (i < pendingCount)
    {
        if (pending[(size_t) i].due > sampleCount)
        {
            ++i;
            continue;
        }
        const auto due = pending[(size_t) i];
        // Swap-remove: the last record takes slot i and i is not advanced, so the moved record is
        // checked next; the queue's order is not kept.
        pending[(size_t) i] = pending[(size_t) --pendingCount];
        const auto smith = std::clamp (due.smith, 0, numSmiths - 1);
        // A record whose smith is now off is dropped without sounding; the released strike passes
        // fromSequencer false, so it queues nothing new.
        if (snap.smiths[(size_t) smith].on)
            strike (smith, due.pitch, due.velocity, -1, snap, due.stepSamples, false);
    }

    // Recomputed from what is left; with nothing pending it stays at the maximum.
    firstDue = std::numeric_limits<int64_t>::max();
    for (int32_t k = 0; k < pendingCount; ++k)
        firstDue = std::min (firstDue, pending[(size_t) k].due);
}
