#include "engine/voice/ForgeVoice.h"

#include "engine/DspConstants.h"
#include "engine/Xorshift.h"
#include "engine/sequencer/Hash.h"
#include "engine/fx/QuietFloor.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

namespace
{
constexpr float pi = 3.14159265f;
constexpr float maxModeFraction = 0.45f; // of the sample rate: keeps every mode well below Nyquist
constexpr int32_t glideUpdateInterval = 32;
constexpr int32_t quietSamplesToStop = 256;

void flushSubnormal (float& value) noexcept
{
    if (std::fpclassify (value) == FP_SUBNORMAL)
        value = 0.0f;
}
} // namespace

void ForgeVoice::bindModes (ModeLanes& lanes, size_t laneIndex) noexcept
{
    modes = &lanes;
    lane = std::min (laneIndex, ModeLanes::width - 1);
    modes->clearLane (lane);
}

void ForgeVoice::reset() noexcept
{
    auto* const boundModes = modes;
    const size_t boundLane = lane;
    *this = ForgeVoice {};
    if (boundModes != nullptr)
        bindModes (*boundModes, boundLane);
}

std::span<const Partial> ForgeVoice::computePartials (int32_t material) noexcept
{
    switch (std::clamp (material, 0, materialCount - 1))
    {
        case 0:  return steelPartials;
        case 1:  return castIronPartials;
        case 2:  return platePartials();
        case 3:  return pipePartials;
        default: return chainPartials();
    }
}

float ForgeVoice::nextUnit() noexcept
{
    return xorshiftUnit (random);
}

float ForgeVoice::nextBipolar() noexcept
{
    return 2.0f * nextUnit() - 1.0f;
}

void ForgeVoice::noteOn (const VoiceParams& newParams, bool legato) noexcept
{
    params = newParams;

    // Spread neighbouring seeds over the whole state; xorshift must not start at 0.
    random = hashMix (params.seed * 747796405u - 1403630843u) | 1u;

    const float sr = sampleRate;
    const float fundamental = 440.0f * std::exp2 ((params.pitch - 69.0f) / 12.0f);

    if (legato && sounding && params.glide > offThreshold)
    {
        // Slide the ringing modes to the new pitch while the new exciter strikes them.
        targetFrequency = fundamental;
        glideCoefficient = 1.0f - std::exp (-1.0f / (sr * params.glide));
    }
    else
    {
        buildModes (fundamental);
        glideCoefficient = 0.0f;
        glideFrequency = targetFrequency = fundamental;
    }

    // Float throughout: the lengths must land on whole numbers (0.02 × 48000 = 960, not 959).
    const float x01 = params.hammare;
    exciterPosition = 0;
    switch (params.hammer)
    {
        case 0:  exciterLength = std::max (8, (int32_t) (((1.0f - x01) * 0.0006f + 0.0004f) * sr)); break;
        case 1:  exciterLength = std::max (16, (int32_t) (((1.0f - x01) * 0.004f + 0.004f) * sr)); break;
        case 2:  exciterLength = (int32_t) ((x01 * 0.03f + 0.02f) * sr); break;
        default: exciterLength = (int32_t) (sr * params.duration) + (int32_t) (0.15f * sr); break;
    }

    bellowsNoise = 0.0f;
    sparkNoise = 0.0f;
    durationLeft = (int32_t) (sr * params.duration);

    const float h = params.hardning;
    hardenCountdown = h > offThreshold ? (int32_t) (((1.0f - h) * 0.2f + 0.06f) * sr) : -1;

    quench = 1.0f;
    hissAmplitude = 0.0f;
    sounding = true;
    quietCount = 0;
}

void ForgeVoice::buildModes (float fundamental) noexcept
{
    modeCount = 0;
    buildFundamental = fundamental;
    strikePosition = nextUnit() * 0.3f + 0.13f;

    const float hammerOffset = params.hammer == 0 ? 0.15f : (params.hammer == 1 ? -0.2f : 0.0f);
    brightness = std::clamp ((params.velocity - 0.7f) * 0.3f + hammerOffset + params.ljus, 0.0f, 1.0f);
    brightnessExponent = (1.0f - brightness) * 1.6f;

    const auto m = (size_t) std::clamp (params.material, 0, materialCount - 1);
    baseDecay = materialDecayShort[m] * std::pow (materialDecayLong[m] / materialDecayShort[m], params.klang)
              * (1.0f - 0.55f * params.rost);

    if (m == 5 && params.chord != nullptr)
    {
        // Each chord note rings as five slightly stretched harmonics, the notes spread across the stereo field.
        for (int32_t j = 0; j < params.chordSize; ++j)
        {
            const float noteRatio = std::exp2 ((float) params.chord[j] / 12.0f);
            const float noteAmplitude = j == 0 ? 1.0f : 0.8f;
            const float panOffset = (float) std::min (j, 2) * (j % 2 != 0 ? 0.35f : -0.35f) * 0.6f;

            for (int32_t n = 1; n <= 5; ++n)
            {
                const auto fn = (float) n;
                addMode (fn * noteRatio * (1.0f + 0.0007f * fn * fn),
                         noteAmplitude / std::pow (fn, 1.15f),
                         1.0f / (1.0f + 0.35f * (fn - 1.0f)),
                         panOffset);
            }
        }
    }
    else
    {
        const auto partials = computePartials (params.material);
        for (size_t i = 0; i < partials.size(); ++i)
        {
            const auto& partial = partials[i];
            const float panOffset = std::min (0.25f * (float) i, 1.0f) * (i % 2 != 0 ? 0.22f : -0.22f);
            addMode (partial.ratio, partial.amplitude, partial.decayScale, panOffset);
        }
    }

    // Rows past the last mode stay zero, so they add nothing while the lanes
    // beside them ring.
    modes->clearLane (lane, (size_t) modeCount);
    retune (fundamental);

    // Interpolate the loudness table between its pitch breakpoints, then
    // normalise by the total drive so dense materials are not louder.
    const auto h = (size_t) std::clamp (params.hammer, 0, 3);
    const float x = std::clamp ((params.pitch - 33.0f) / 12.0f, 0.0f, 4.0f);
    const auto i = (size_t) std::min ((int32_t) x, 3);
    const float w = x - (float) i;
    const auto& row = voiceLoudness[m][h];
    const float gain = row[i] + (row[i + 1] - row[i]) * w;

    float driveSum = 0.0f;
    drivesArePlain = true;
    for (size_t k = 0; k < (size_t) modeCount; ++k)
    {
        const float drive = modes->rows[k].drive[lane];
        driveSum += drive;
        drivesArePlain = drivesArePlain && std::isfinite (drive) && drive >= 0.0f;
    }

    outputLevel = gain * params.level * 0.35f / std::max (std::sqrt (driveSum), 0.6f);
}

void ForgeVoice::addMode (float partialRatio, float amplitude, float decayScale, float panOffset) noexcept
{
    if (modeCount >= maxModes)
        return;

    // Rust detunes only the range test; the draw keeps the noise sequence the same either way.
    float candidate = partialRatio * buildFundamental;
    if (params.rost > 0.0f)
        candidate *= 1.0f + nextBipolar() * 0.03f * params.rost;

    if (candidate < 20.0f || candidate > maxModeFraction * sampleRate)
        return;

    const auto k = (size_t) modeCount;
    ++modeCount;

    ratio[k] = partialRatio;
    auto& row = modes->rows[k];

    // Where the hammer lands shapes each mode's share; dull strikes favour the low modes.
    row.drive[lane] = (std::abs (std::sin ((float) (k + 1) * pi * strikePosition)) * 0.45f + 0.55f)
             * std::pow (std::max (0.5f, partialRatio), -brightnessExponent) * amplitude;

    // A bright strike shortens the high modes; t is the time of a 60 dB fall.
    const float t = std::max (0.02f, (1.0f - brightness * 0.35f * std::min (partialRatio * 0.125f, 1.0f)) * decayScale * baseDecay);
    decay[k] = std::exp (-ln1000 / (t * sampleRate));

    row.re[lane] = 0.0f;
    row.im[lane] = 0.0f;

    const float q = std::clamp (panOffset + params.pan, -1.0f, 1.0f);
    row.gainLeft[lane] = std::sqrt ((1.0f - q) * 0.5f);
    row.gainRight[lane] = std::sqrt ((1.0f + q) * 0.5f);
}

void ForgeVoice::retune (float fundamental) noexcept
{
    const float sr = sampleRate;
    for (size_t k = 0; k < (size_t) modeCount; ++k)
    {
        const float w = std::min (maxModeFraction * sr, fundamental * ratio[k]) * twoPi / sr;
        modes->rows[k].rotCos[lane] = std::cos (w) * decay[k];
        modes->rows[k].rotSin[lane] = std::sin (w) * decay[k];
    }
}

void ForgeVoice::countDownDuration() noexcept
{
    // Only its sign matters once the note is over; stop before it could wrap.
    if (durationLeft > std::numeric_limits<int32_t>::min())
        --durationLeft;
}

float ForgeVoice::exciterSample() noexcept
{
    const int32_t pos = exciterPosition;
    const int32_t len = exciterLength;

    if (pos >= len)
    {
        countDownDuration();
        return 0.0f;
    }

    const float t = (float) pos / (float) len;
    float value = 0.0f;

    // The click and the push are divided by their length: a shorter hammer
    // gives a taller pulse of the same area.
    switch (params.hammer)
    {
        case 0:
        {
            const float n = nextBipolar();
            value = (1.0f - std::cos (twoPi * t)) / (float) len * 40.0f + n * 0.25f * (1.0f - t);
            break;
        }
        case 1:
            value = std::sin (pi * t) * 1.5708f / (float) len * 40.0f;
            break;
        case 2:
        {
            const float n = nextBipolar();
            sparkNoise += (n - sparkNoise) * 0.15f;
            value = std::exp (-5.0f * t) * (n - sparkNoise) * 0.9f;
            if (pos < 6)
                value += 0.8f;
            break;
        }
        default:
        {
            const float ts = (float) pos / sampleRate;
            float env = std::min (ts / 0.04f, 1.0f);
            if (ts > params.duration)
                env *= std::exp (-(ts - params.duration) / 0.05f);
            const float n = nextBipolar();
            bellowsNoise += (n - bellowsNoise) * 0.2f;
            value = bellowsNoise * env * 0.06f;
            break;
        }
    }

    value *= params.velocity;
    countDownDuration();
    exciterPosition = pos + 1;
    return value;
}

void ForgeVoice::clearModesAndFlushNoise() noexcept
{
    // The modes are cleared whole: a stopped voice's lane is still advanced
    // while its neighbours ring, and from zero it stays zero. Its next note
    // rebuilds them anyway. The engine flushes denormals on the audio thread;
    // a voice rendered without that guard must not keep them in its noise
    // states either.
    modes->clearLane (lane);
    flushSubnormal (hissNoise);
    flushSubnormal (sparkNoise);
    flushSubnormal (bellowsNoise);
    flushSubnormal (hissAmplitude);
}

[[gnu::always_inline]] inline float ForgeVoice::beginSample() noexcept
{
    advanceGlide();
    const float e = exciterSample();
    advanceHardening();
    return e;
}

[[gnu::always_inline]] inline ModeSums ForgeVoice::finishSample (ModeSums sums) noexcept
{
    // Tested here so that the common case costs one compare, not a call.
    if (hissAmplitude > 0.0001f)
        addHiss (sums);

    // The share before the loudness: stored first, loudness would sit in the
    // middle of the wider load the compiler makes of both neighbours.
    const ModeSums share { outputLevel * sums.left, outputLevel * sums.right, 0.0f };
    loudness = loudness * 0.999f + sums.magnitude * 0.001f;

    testForEnd (sums.magnitude);
    return share;
}

void ForgeVoice::renderGroup (std::span<ForgeVoice> voices, ModeLanes& modes, float& left, float& right) noexcept
{
    const size_t count = std::min (voices.size(), ModeLanes::width);

    // A lane whose voice is silent advances with e = 0 and q = 1 on its
    // cleared rows, stays zero and is not read.
    alignas (32) ModeLanes::Lanes e {}, q {};
    q.fill (1.0f);
    size_t rowCount = 0;
    bool anySounding = false, excited = false, quenched = false;

    for (size_t i = 0; i < count; ++i)
    {
        auto& v = voices[i];
        if (! v.sounding)
            continue;
        anySounding = true;
        rowCount = std::max (rowCount, (size_t) std::clamp (v.modeCount, 0, maxModes));
        e[i] = v.beginSample();
        q[i] = v.quench;
        excited = excited || ! (isZero (e[i]) && v.drivesArePlain);
        quenched = quenched || std::bit_cast<uint32_t> (q[i]) != std::bit_cast<uint32_t> (1.0f);
    }

    if (! anySounding)
        return;

    const auto sums = modes.advance (rowCount, e, q, excited, quenched);

    // Locals, not the outputs: the adds stay in registers.
    float l = left, r = right;
    for (size_t i = 0; i < count; ++i)
    {
        if (! voices[i].sounding)
            continue;
        const auto share = voices[i].finishSample ({ sums.left[i], sums.right[i], sums.magnitude[i] });
        l += share.left;
        r += share.right;
    }
    left = l;
    right = r;
}

[[gnu::always_inline]] inline void ForgeVoice::advanceGlide() noexcept
{
    if (! (glideCoefficient > 0.0f && ++glideCounter >= glideUpdateInterval))
        return;

    glideCounter = 0;
    const float next = glideFrequency + (targetFrequency - glideFrequency) * std::min ((float) glideUpdateInterval * glideCoefficient, 1.0f);

    // A slow glide at a high pitch can stall in float before it comes
    // within 0.01 Hz: then it is as close as it gets, so land on the target.
    if (! (next < glideFrequency || next > glideFrequency))
    {
        glideFrequency = targetFrequency;
        glideCoefficient = 0.0f;
    }
    else
    {
        glideFrequency = next;
        if (std::abs (glideFrequency - targetFrequency) < 0.01f)
            glideCoefficient = 0.0f;
    }
    retune (glideFrequency);
}

[[gnu::always_inline]] inline void ForgeVoice::advanceHardening() noexcept
{
    if (hardenCountdown > 0)
        --hardenCountdown;
    if (hardenCountdown != 0)
        return;

    const float h = params.hardning;
    quench = std::exp (-1.0f / (((1.0f - h) * 0.25f + 0.03f) * sampleRate));
    hissAmplitude = h * 0.5f * params.velocity;
    hardenCountdown = -1;
}

void ForgeVoice::addHiss (ModeSums& sums) noexcept
{
    const float n = nextBipolar();
    hissNoise += (n - hissNoise) * 0.55f;
    const float spike = nextUnit() < 0.004f ? 3.0f : 1.0f;
    const float hiss = (n - hissNoise) * hissAmplitude * spike * 0.25f;
    hissAmplitude *= 0.99985f;
    sums.left += (1.0f - params.pan) * hiss * 0.7f;
    sums.right += (1.0f + params.pan) * hiss * 0.7f;
}

[[gnu::always_inline]] inline void ForgeVoice::testForEnd (float magnitude) noexcept
{
    if (exciterPosition >= exciterLength && durationLeft <= 0 && magnitude < 0.00002f && hissAmplitude < 0.0001f)
    {
        if (++quietCount > quietSamplesToStop)
        {
            sounding = false;
            loudness = 0.0f;
            clearModesAndFlushNoise();
        }
    }
    else
    {
        quietCount = 0;
    }
}
