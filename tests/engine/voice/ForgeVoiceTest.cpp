/*
 * Tests the modal voice. A voice binds to one lane of a ModeLanes block and advances only through
 * renderGroup, which adds each voice's stereo output into the caller's sums; SoloVoice wraps one
 * voice in lane 0 the same way. Signal checks use a Hann window and single-frequency DFTs to find
 * partial peaks and measure decay, against ratios written out here rather than read from the
 * engine. Other tests read voice fields directly: mode counts, exciter length, hardening and
 * quench, glide, loudness, reset, silence without subnormals, and no allocation. The last test
 * checks that eight voices in one group sum, bit for bit, to each voice rendered alone.
 */
#include "support/AllocationCounter.h"
#include "engine/voice/ForgeVoice.h"
#include "support/ExactFloat.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <complex>
#include <limits>
#include <numbers>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

namespace
{
constexpr double sr48 = 48000.0;
// Material and hammer indices as the voice takes them; chordMaterial builds its modes from
// params.chord.
constexpr int32_t steel = 0, castIron = 1, plate = 2, pipe = 3, chain = 4, chordMaterial = 5;
constexpr int32_t hard = 0, soft = 1, spark = 2, bellows = 3;

const int32_t fourNoteChord[] { 0, 4, 7, 11 };
const int32_t fiveNoteChord[] { 0, 4, 7, 11, 14 };
const int32_t sixNoteChord[] { 0, 3, 7, 10, 14, 17 };
const int32_t threeNoteChord[] { 0, 4, 7 };
// Holds one element only because a C++ array cannot be empty; cases pass it with chordSize 0.
const int32_t emptyChord[] { 0 };

// Everything else keeps VoiceParams' defaults; the fixed seed keeps runs reproducible.
VoiceParams makeParams (int32_t material, int32_t hammer, float pitch)
{
    VoiceParams p;
    p.material = material;
    p.hammer = hammer;
    p.pitch = pitch;
    p.seed = 1234u;
    return p;
}

// A voice alone in its lanes, rendered the way the engine renders a group.
struct SoloVoice
{
    // Binds lane 0 before anything else, since noteOn and render work on the lane.
    explicit SoloVoice (float sampleRate = 48000.0f)
    {
        voice.bindModes (modes, 0);
        voice.sampleRate = sampleRate;
    }
    // The voice is bound to this object's modes member, so a copy's voice would still point at the
    // original's lane.
    SoloVoice (const SoloVoice&) = delete;
    SoloVoice& operator= (const SoloVoice&) = delete;

    // renderGroup adds into l and r, so callers start both at zero.
    void render (float& l, float& r) { ForgeVoice::renderGroup ({ &voice, 1 }, modes, l, r); }

    ModeLanes modes;
    ForgeVoice voice;
};

// Renders the voice alone; the sum of both channels.
std::vector<float> renderSum (SoloVoice& solo, size_t n)
{
    std::vector<float> out (n);
    for (auto& s : out)
    {
        float l = 0.0f, r = 0.0f;
        solo.render (l, r);
        // Left plus right, so panning does not change what the spectral tests see.
        s = l + r;
    }
    return out;
}

// A Hann-windowed stretch of a signal, ready for single-frequency DFTs.
struct Segment
{
    // Hann window over length samples from start; x must hold at least start + length samples.
    Segment (const std::vector<float>& x, size_t start, size_t length)
        : data (length)
    {
        for (size_t i = 0; i < length; ++i)
        {
            const double w = 0.5 - 0.5 * std::cos (2.0 * std::numbers::pi * (double) i / (double) (length - 1));
            data[i] = (double) x[start + i] * w;
        }
    }

    // DFT at one arbitrary frequency: a unit phasor rotated by 2π·f/sr each sample is multiplied
    // into the data and summed, so frequencies need not fall on bins.
    double magnitudeAt (double frequency, double sampleRate) const
    {
        const std::complex<double> step = std::polar (1.0, -2.0 * std::numbers::pi * frequency / sampleRate);
        std::complex<double> phasor { 1.0, 0.0 }, sum { 0.0, 0.0 };
        for (double v : data)
        {
            sum += v * phasor;
            phasor *= step;
        }
        return std::abs (sum);
    }

    std::vector<double> data;
};

double fundamentalOf (double pitch)
{
    // MIDI note to Hz with note 69 at 440 Hz: 81 gives 880 and 57 gives 220.
    return 440.0 * std::pow (2.0, (pitch - 69.0) / 12.0);
}

// Expected partial ratios, written out or derived here independently of the engine's tables.
std::vector<double> expectedRatios (int32_t material, const int32_t* chord, int32_t chordSize)
{
    switch (material)
    {
        // Steel includes a partial at half the fundamental, 12 in all.
        case steel: return { 0.5, 1, 1.183, 1.506, 2, 2.514, 2.662, 3.011, 4.166, 5.433, 6.796, 8.215 };
        case castIron: return { 1, 1.012, 2.756, 2.79, 5.404, 8.933, 13.344, 18.64 };
        case pipe: return { 1, 2.003, 3.009, 4.02, 5.04, 6.07 };
        case plate:
        {
            std::vector<double> v;
            for (int m = 1; m <= 6; ++m)
                for (int n = 1; n <= 6; ++n)
                    v.push_back (m * m + n * n / 1.8769);
            std::sort (v.begin(), v.end());
            v.resize (22);
            const double lowest = v[0];
            for (auto& r : v)
                r /= lowest;
            return v;
        }
        case chordMaterial:
            if (chord != nullptr)
            {
                std::vector<double> v;
                for (int32_t j = 0; j < chordSize; ++j)
                    for (int n = 1; n <= 5; ++n)
                        v.push_back (n * std::pow (2.0, chord[j] / 12.0) * (1.0 + 0.0007 * n * n));
                return v;
            }
            // Without a chord, the chord material uses the default series.
            [[fallthrough]];
        default:
        {
            std::vector<double> v;
            for (int n = 1; n <= 16; ++n)
                v.push_back (n * std::sqrt (1.0 + 0.0012 * n * n));
            return v;
        }
    }
}

//==============================================================================
struct SpectrumCase
{
    const char* name;
    int32_t material;
    const int32_t* chord;
    int32_t chordSize;
    int maxUnresolved; // near-degenerate pairs that one second cannot separate
};

class ForgeVoiceSpectrum : public ::testing::TestWithParam<SpectrumCase> {};

// Every mode shows as a spectral peak at the material's ratio above 440 Hz.
TEST_P (ForgeVoiceSpectrum, ModesPeakAtTheMaterialRatios)
{
    const auto& c = GetParam();
    // Pitch 69 puts the fundamental at 440 Hz, so each ratio times 440 is a target; klang is at 1,
    // which gives the longest decay in the decay cases.
    auto params = makeParams (c.material, hard, 69.0f);
    params.klang = 1.0f;
    params.ljus = 1.0f;
    params.chord = c.chord;
    params.chordSize = c.chordSize;

    SoloVoice solo;
    auto& v = solo.voice;
    v.noteOn (params, false);
    // The first 64 samples hold the strike and are skipped; exactly one second is analysed after
    // them.
    const auto signal = renderSum (solo, 48000 + 64);
    const Segment segment (signal, 64, 48000);

    auto ratios = expectedRatios (c.material, c.chord, c.chordSize);
    std::vector<double> freqs;
    for (double r : ratios)
        freqs.push_back (r * 440.0);
    // The mode count must match the written-out list before any peak is compared.
    ASSERT_EQ ((size_t) v.modeCount, freqs.size());

    int unresolved = 0;
    for (size_t i = 0; i < freqs.size(); ++i)
    {
        const double f0 = freqs[i];
        double gap = 1.0e9;
        for (size_t j = 0; j < freqs.size(); ++j)
            if (j != i)
                gap = std::min (gap, std::abs (freqs[j] - f0));
        // Modes closer than 4 Hz are counted, not measured, because a one-second Hann window
        // cannot separate them.
        if (gap < 4.0)
        {
            ++unresolved;
            continue;
        }

        // Searches ±d around the target in 41 steps, with d the smaller of 1% of f0 and half the
        // gap to the nearest neighbour. At 440 Hz with distant neighbours, d = 4.4 Hz, the steps
        // are 0.22 Hz, and the tolerance is max(0.44, 0.44) = 0.44 Hz.
        const double d = std::min (0.01 * f0, 0.5 * gap);
        constexpr int steps = 40;
        double bestFrequency = f0, bestMagnitude = -1.0;
        for (int s = 0; s <= steps; ++s)
        {
            const double f = f0 - d + 2.0 * d * s / steps;
            const double m = segment.magnitudeAt (f, sr48);
            if (m > bestMagnitude)
            {
                bestMagnitude = m;
                bestFrequency = f;
            }
        }
        const double edge = std::max (segment.magnitudeAt (f0 - d, sr48), segment.magnitudeAt (f0 + d, sr48));

        EXPECT_NEAR (bestFrequency, f0, std::max (0.001 * f0, 2.0 * 2.0 * d / steps)) << c.name << " mode " << i;
        // The peak must stand three times above the larger edge of the search band.
        EXPECT_GT (segment.magnitudeAt (f0, sr48), 3.0 * edge) << c.name << " mode " << i << " at " << f0 << " Hz";
    }
    EXPECT_LE (unresolved, c.maxUnresolved) << c.name;
}

INSTANTIATE_TEST_SUITE_P (Materials, ForgeVoiceSpectrum,
                          ::testing::Values (SpectrumCase { "steel", steel, nullptr, 0, 0 },
                                             SpectrumCase { "castIron", castIron, nullptr, 0, 0 },
                                             SpectrumCase { "plate", plate, nullptr, 0, 2 },
                                             SpectrumCase { "pipe", pipe, nullptr, 0, 0 },
                                             SpectrumCase { "chain", chain, nullptr, 0, 0 },
                                             SpectrumCase { "chord", chordMaterial, threeNoteChord, 3, 2 },
                                             SpectrumCase { "chordlessChord", chordMaterial, nullptr, 0, 0 }),
                          [] (const auto& testCase) { return std::string (testCase.param.name); });

//==============================================================================
struct DecayCase
{
    const char* name;
    int32_t material;
    float klang;
    float rost;
    double ratio;        // the measured mode: decay scale 1
    double expectedTime; // seconds for a 60 dB fall
};

class ForgeVoiceDecay : public ::testing::TestWithParam<DecayCase> {};

// The measured 60 dB fall of the fundamental mode follows klang and rust.
TEST_P (ForgeVoiceDecay, FundamentalFallsSixtyDecibelsInTheBaseDecayTime)
{
    const auto& c = GetParam();
    // A soft hammer at velocity 0.7 with no brightness leaves the base decay untouched.
    auto params = makeParams (c.material, soft, 81.0f);
    params.velocity = 0.7f;
    params.ljus = 0.0f;
    params.klang = c.klang;
    params.rost = c.rost;

    SoloVoice solo;
    auto& v = solo.voice;
    v.noteOn (params, false);

    const double T = c.expectedTime;
    // Two windows, each 0.1·T long, start at 0.1·T and 0.4·T, so they are 0.3·T apart; a true T
    // gives an 18 dB drop between them. For steelLong (T = 7 s) they start at 33600 and 134400
    // samples.
    const auto first = (size_t) (0.1 * T * sr48);
    const auto second = (size_t) (0.4 * T * sr48);
    const auto length = (size_t) (0.1 * T * sr48);
    const auto signal = renderSum (solo, second + length);

    // Pitch 81 is 880 Hz; the measured mode is that times the case's ratio.
    const double f = fundamentalOf (81.0) * c.ratio;
    const double a1 = Segment (signal, first, length).magnitudeAt (f, sr48);
    const double a2 = Segment (signal, second, length).magnitudeAt (f, sr48);
    const double dropDb = 20.0 * std::log10 (a1 / a2);
    // 60 dB divided by the measured fall per second gives the decay time; the tolerance is 4%.
    const double measured = 60.0 * (double) (second - first) / sr48 / dropDb;
    EXPECT_NEAR (measured, T, 0.04 * T) << c.name;
}

// For steel, klang 0 gives 0.25 s and klang 1 gives 7 s, and klang 0.5 gives their geometric mean,
// 0.25·√28 = √1.75 ≈ 1.32 s. Full rust scales 7 s to 3.15 s, a factor of 0.45, and half rust
// scales pipe's 1.6 s by 0.725, the midpoint of 1 and 0.45.
INSTANTIATE_TEST_SUITE_P (KlangAndRust, ForgeVoiceDecay,
                          ::testing::Values (DecayCase { "steelLong", steel, 1.0f, 0.0f, 1.0, 7.0 },
                                             DecayCase { "steelLongRusted", steel, 1.0f, 1.0f, 1.0, 3.15 },
                                             DecayCase { "steelShort", steel, 0.0f, 0.0f, 1.0, 0.25 },
                                             DecayCase { "steelMiddle", steel, 0.5f, 0.0f, 1.0, 0.25 * std::sqrt (28.0) },
                                             DecayCase { "pipeHalfRusted", pipe, 1.0f, 0.5f, 1.0, 1.6 * 0.725 },
                                             DecayCase { "plateLong", plate, 1.0f, 0.0f, 1.0, 4.5 },
                                             DecayCase { "chainShort", chain, 0.0f, 0.0f, std::sqrt (1.0012), 0.12 }),
                          [] (const auto& testCase) { return std::string (testCase.param.name); });

//==============================================================================
struct ModeCountCase
{
    const char* name;
    int32_t material;
    float pitch;
    const int32_t* chord;
    int32_t chordSize;
    float sampleRate;
    int32_t expected;
};

class ForgeVoiceModeCount : public ::testing::TestWithParam<ModeCountCase> {};

TEST_P (ForgeVoiceModeCount, KeepsTheModesInRange)
{
    const auto& c = GetParam();
    auto params = makeParams (c.material, hard, c.pitch);
    params.chord = c.chord;
    params.chordSize = c.chordSize;
    SoloVoice solo (c.sampleRate);
    auto& v = solo.voice;
    v.noteOn (params, false);
    EXPECT_EQ (v.modeCount, c.expected);
}

INSTANTIATE_TEST_SUITE_P (Materials, ForgeVoiceModeCount,
                          ::testing::Values (ModeCountCase { "plate", plate, 57.0f, nullptr, 0, 48000.0f, 22 },
                                             ModeCountCase { "chain", chain, 57.0f, nullptr, 0, 48000.0f, 16 },
                                             ModeCountCase { "steel", steel, 57.0f, nullptr, 0, 48000.0f, 12 },
                                             ModeCountCase { "castIron", castIron, 57.0f, nullptr, 0, 48000.0f, 8 },
                                             ModeCountCase { "pipe", pipe, 57.0f, nullptr, 0, 48000.0f, 6 },
                                             ModeCountCase { "fourNoteChord", chordMaterial, 57.0f, fourNoteChord, 4, 48000.0f, 20 },
                                             ModeCountCase { "fiveNoteChord", chordMaterial, 57.0f, fiveNoteChord, 5, 48000.0f, 25 },
                                             ModeCountCase { "sixNoteChordCapped", chordMaterial, 57.0f, sixNoteChord, 6, 48000.0f, 28 },
                                             ModeCountCase { "emptyChord", chordMaterial, 57.0f, emptyChord, 0, 48000.0f, 0 },
                                             ModeCountCase { "noChordPlaysChain", chordMaterial, 57.0f, nullptr, 0, 48000.0f, 16 },
                                             ModeCountCase { "materialAboveRange", 9, 57.0f, nullptr, 0, 48000.0f, 16 },
                                             ModeCountCase { "steelLowHalfPartialSounds", steel, 36.0f, nullptr, 0, 48000.0f, 12 },
                                             ModeCountCase { "pipeBelowTwentyHertz", pipe, 12.0f, nullptr, 0, 48000.0f, 5 },
                                             ModeCountCase { "steelHighPitch", steel, 120.0f, nullptr, 0, 48000.0f, 6 },
                                             ModeCountCase { "steelHighPitchLowRate", steel, 120.0f, nullptr, 0, 44100.0f, 5 }),
                          [] (const auto& testCase) { return std::string (testCase.param.name); });

//==============================================================================
struct ExciterCase
{
    const char* name;
    int32_t hammer;
    float hammare;
    float duration;
    int32_t expected;
};

class ForgeVoiceExciter : public ::testing::TestWithParam<ExciterCase> {};

TEST_P (ForgeVoiceExciter, LengthLandsOnTheWholeSample)
{
    const auto& c = GetParam();
    auto params = makeParams (steel, c.hammer, 60.0f);
    params.hammare = c.hammare;
    params.duration = c.duration;
    SoloVoice solo;
    auto& v = solo.voice;
    v.noteOn (params, false);
    EXPECT_EQ (v.exciterLength, c.expected);

    // The exciter plays exactly that many samples, then rests.
    renderSum (solo, (size_t) c.expected - 1);
    EXPECT_EQ (v.exciterPosition, c.expected - 1);
    renderSum (solo, 10);
    EXPECT_EQ (v.exciterPosition, c.expected);
}

// Lengths are in samples at 48 kHz: hardNone's 48 is 1 ms and softNone's 384 is 8 ms. More hammare
// shortens hard and soft strikes but lengthens spark ones, and hammer 7 falls back to bellows.
INSTANTIATE_TEST_SUITE_P (Hammers, ForgeVoiceExciter,
                          ::testing::Values (ExciterCase { "hardMiddle", hard, 0.5f, 0.2f, 33 },
                                             ExciterCase { "softMiddle", soft, 0.5f, 0.2f, 288 },
                                             ExciterCase { "sparkMiddle", spark, 0.5f, 0.2f, 1680 },
                                             ExciterCase { "hardFull", hard, 1.0f, 0.2f, 19 },
                                             ExciterCase { "softFull", soft, 1.0f, 0.2f, 192 },
                                             ExciterCase { "hardNone", hard, 0.0f, 0.2f, 48 },
                                             ExciterCase { "softNone", soft, 0.0f, 0.2f, 384 },
                                             ExciterCase { "sparkNone", spark, 0.0f, 0.2f, 960 },
                                             ExciterCase { "bellowsQuarterSecond", bellows, 0.5f, 0.25f, 19200 },
                                             ExciterCase { "unknownHammerIsBellows", 7, 0.5f, 0.25f, 19200 }),
                          [] (const auto& testCase) { return std::string (testCase.param.name); });

//==============================================================================
double modeEnergy (const ForgeVoice& v)
{
    // Sum of squared real and imaginary parts over the active modes, accumulated in double.
    double e = 0.0;
    for (size_t k = 0; k < (size_t) v.modeCount; ++k)
        e += (double) v.modeRe (k) * v.modeRe (k) + (double) v.modeIm (k) * v.modeIm (k);
    return e;
}

// With hardning 0 the countdown stays disabled at -1, and after half a second the quench gain is
// still 1 and there is no hiss.
TEST (ForgeVoice, NoHardeningMeansNoQuenchAndNoHiss)
{
    auto params = makeParams (steel, hard, 60.0f);
    params.hardning = 0.0f;
    SoloVoice solo;
    auto& v = solo.voice;
    v.noteOn (params, false);
    EXPECT_EQ (v.hardenCountdown, -1);
    renderSum (solo, 24000);
    EXPECT_FLOAT_EQ (v.quench, 1.0f);
    EXPECT_FLOAT_EQ (v.hissAmplitude, 0.0f);
}

TEST (ForgeVoice, FullHardeningQuenchesAfter2880SamplesAndHisses)
{
    auto params = makeParams (steel, hard, 60.0f);
    params.klang = 1.0f;
    params.hardning = 1.0f;
    params.velocity = 0.8f;
    SoloVoice solo;
    auto& v = solo.voice;
    v.noteOn (params, false);
    // Full hardening schedules the quench 2880 samples, 60 ms, after the strike.
    EXPECT_EQ (v.hardenCountdown, 2880);

    renderSum (solo, 2879);
    EXPECT_FLOAT_EQ (v.quench, 1.0f);
    EXPECT_FLOAT_EQ (v.hissAmplitude, 0.0f);

    // The quench starts on sample 2880, with hiss at half the velocity, 0.4.
    renderSum (solo, 1);
    EXPECT_EQ (v.hardenCountdown, -1);
    EXPECT_LT (v.quench, 1.0f);
    EXPECT_NEAR (v.hissAmplitude, 0.5f * 0.8f, 0.001f);

    // A 0.03 s time constant: the modes' energy falls by e² in 1440 samples.
    const double before = modeEnergy (v);
    renderSum (solo, 1440);
    const double ratio = modeEnergy (v) / before;
    // At most e⁻² plus 2%, at least 0.10, leaving room for the ringing's own decay on top of the
    // quench.
    EXPECT_GT (ratio, 0.10);
    EXPECT_LT (ratio, std::exp (-2.0) * 1.02);

    // The hiss still sounds when the ringing has died away, then the voice ends long before
    // an unquenched 7 s steel ring would.
    const auto later = renderSum (solo, 12000);
    // The last 10 ms of those 12000 samples must not be all zero.
    EXPECT_FALSE (std::all_of (later.end() - 480, later.end(), [] (float s) { return isZero (s); }));
    // Then, within 1.5 s more, the voice must stop.
    for (int i = 0; i < 72000 && v.sounding; ++i)
        renderSum (solo, 1);
    EXPECT_FALSE (v.sounding);
}

TEST (ForgeVoice, GestureHardeningStartsOnTheNextSample)
{
    auto params = makeParams (plate, soft, 60.0f);
    SoloVoice solo;
    auto& v = solo.voice;
    v.noteOn (params, false);
    renderSum (solo, 100);
    // Emulates a gesture: raise hardning and set the countdown to 0, so the quench starts on the
    // very next render.
    v.params.hardning = std::max (v.params.hardning, 0.85f);
    v.hardenCountdown = 0;
    renderSum (solo, 1);
    // Per-sample quench factor exp(-1/(τ·sr)) with τ = (1 − 0.85)·0.25 + 0.03 = 0.0675 s, that is
    // 3240 samples at 48 kHz.
    EXPECT_NEAR (v.quench, std::exp (-1.0f / ((0.15f * 0.25f + 0.03f) * 48000.0f)), 1.0e-6f);
    EXPECT_GT (v.hissAmplitude, 0.4f);
    EXPECT_EQ (v.hardenCountdown, -1);
}

//==============================================================================
bool isSubnormal (float x)
{
    return std::fpclassify (x) == FP_SUBNORMAL;
}

// Every material and hammer comes to an end, falls exactly silent and leaves no denormals behind.
TEST (ForgeVoice, EveryVoiceEndsSilentWithoutSubnormalState)
{
    // Every material with every hammer; plate also gets half hardening and the chord material a
    // four-note chord.
    for (int32_t material = 0; material < 6; ++material)
    {
        for (int32_t hammer = 0; hammer < 4; ++hammer)
        {
            auto params = makeParams (material, hammer, 50.0f);
            params.klang = 0.2f;
            params.duration = 0.25f;
            params.hardning = material == plate ? 0.5f : 0.0f;
            params.chord = material == chordMaterial ? fourNoteChord : nullptr;
            params.chordSize = material == chordMaterial ? 4 : 0;
            SoloVoice solo;
    auto& v = solo.voice;
            v.noteOn (params, false);

            int samples = 0;
            // Capped at 20 s, so a voice that never ends fails instead of hanging.
            while (v.sounding && samples < 48000 * 20)
            {
                renderSum (solo, 1);
                ++samples;
            }
            const auto where = "material " + std::to_string (material) + " hammer " + std::to_string (hammer);
            ASSERT_FALSE (v.sounding) << where;
            EXPECT_GE (samples, v.exciterLength) << where;
            EXPECT_GE (samples, 12000) << where; // not before the note's duration is over
            EXPECT_FLOAT_EQ (v.loudness, 0.0f) << where;

            // Non-zero starting sums: an ended voice must add exactly nothing, neither overwriting
            // them nor adding a tiny residue.
            float l = 0.25f, r = -0.5f;
            for (int i = 0; i < 100; ++i)
                solo.render (l, r);
            EXPECT_EQ (l, 0.25f) << where;
            EXPECT_EQ (r, -0.5f) << where;

            // Checks every row up to maxModes, not only the active modes.
            for (size_t k = 0; k < (size_t) ForgeVoice::maxModes; ++k)
            {
                EXPECT_FALSE (isSubnormal (v.modeRe (k)) || isSubnormal (v.modeIm (k))) << where << " mode " << k;
            }
            EXPECT_FALSE (isSubnormal (v.hissNoise) || isSubnormal (v.sparkNoise) || isSubnormal (v.bellowsNoise)
                          || isSubnormal (v.hissAmplitude))
                << where;
        }
    }
}

//==============================================================================
bool statesAreZero (const ForgeVoice& v)
{
    // True when every active mode's state is exactly zero; rows past modeCount are not examined.
    for (size_t k = 0; k < (size_t) v.modeCount; ++k)
        if (! isZero (v.modeRe (k)) || ! isZero (v.modeIm (k)))
            return false;
    return true;
}

// Legato onto a voice that has stopped sounding behaves like a fresh note: no glide, the new pitch
// at once, and cleared states.
TEST (ForgeVoice, LegatoOnAStoppedVoiceRebuilds)
{
    auto params = makeParams (pipe, hard, 60.0f);
    params.klang = 0.0f;
    SoloVoice solo;
    auto& v = solo.voice;
    v.noteOn (params, false);
    while (v.sounding)
        renderSum (solo, 64);

    params.pitch = 64.0f;
    params.glide = 0.1f;
    v.noteOn (params, true);
    EXPECT_FLOAT_EQ (v.glideCoefficient, 0.0f);
    EXPECT_NEAR (v.glideFrequency, fundamentalOf (64.0), 0.01);
    EXPECT_TRUE (statesAreZero (v));
    EXPECT_TRUE (v.sounding);
}

TEST (ForgeVoice, TinyGlideDoesNotGlide)
{
    auto params = makeParams (steel, hard, 60.0f);
    SoloVoice solo;
    auto& v = solo.voice;
    v.noteOn (params, false);
    renderSum (solo, 500);
    ASSERT_FALSE (statesAreZero (v));

    params.pitch = 62.0f;
    params.glide = 0.04f * 0.04f * 0.4f; // glid 0.04
    // A glide this short counts as none: the ringing states are cleared and the frequency jumps
    // straight to the new pitch.
    v.noteOn (params, true);
    EXPECT_FLOAT_EQ (v.glideCoefficient, 0.0f);
    EXPECT_TRUE (statesAreZero (v));
    EXPECT_NEAR (v.glideFrequency, fundamentalOf (62.0), 0.01);
}

TEST (ForgeVoice, GlideSlidesTheRingingToTheNewPitch)
{
    auto params = makeParams (pipe, soft, 57.0f);
    params.klang = 1.0f;
    SoloVoice solo;
    auto& v = solo.voice;
    v.noteOn (params, false);
    renderSum (solo, 2000);

    params.pitch = 64.0f;
    // The glide starts from the old frequency and must be over within 0.7 s; in the last 0.2 s the
    // new pitch must be 30 times stronger than the old.
    params.glide = 0.02f;
    v.noteOn (params, true);
    EXPECT_GT (v.glideCoefficient, 0.0f);
    // Unlike a stopped voice, a ringing voice carries its states into the glide.
    EXPECT_FALSE (statesAreZero (v));
    EXPECT_NEAR (v.glideFrequency, fundamentalOf (57.0), 0.01);

    const auto signal = renderSum (solo, 24000 + 9600);
    EXPECT_FLOAT_EQ (v.glideCoefficient, 0.0f);
    EXPECT_NEAR (v.glideFrequency, fundamentalOf (64.0), 0.01);

    const Segment tail (signal, 24000, 9600);
    EXPECT_GT (tail.magnitudeAt (fundamentalOf (64.0), sr48), 30.0 * tail.magnitudeAt (fundamentalOf (57.0), sr48));
}

TEST (ForgeVoice, LongGlideCounterStaysBounded)
{
    auto params = makeParams (steel, soft, 40.0f);
    params.klang = 1.0f;
    SoloVoice solo;
    auto& v = solo.voice;
    v.noteOn (params, false);
    params.pitch = 70.0f;
    params.glide = 50.0f;
    v.noteOn (params, true);
    ASSERT_GT (v.glideCoefficient, 0.0f);

    // The counter must stay within 0..31 on each of 200000 samples, about 4.2 s, while the glide
    // is still running.
    for (int i = 0; i < 200000; ++i)
    {
        renderSum (solo, 1);
        ASSERT_GE (v.glideCounter, 0);
        ASSERT_LT (v.glideCounter, 32);
    }
    EXPECT_GT (v.glideCoefficient, 0.0f); // still on its way
}

// Near 8 kHz a slow glide's float steps round to nothing long before 0.01 Hz; it must still end on the target.
TEST (ForgeVoice, StalledGlideLandsOnTheTarget)
{
    // Pitch 119.2 is about 7994 Hz, where one float step is about 0.0005 Hz; a 0.001 semitone move
    // is about 0.46 Hz, above the 0.01 Hz checked at the start.
    auto params = makeParams (steel, soft, 119.2f);
    params.klang = 1.0f;
    SoloVoice solo;
    auto& v = solo.voice;
    v.noteOn (params, false);
    params.pitch = 119.201f;
    params.glide = 10.0f;
    v.noteOn (params, true);
    ASSERT_GT (v.glideCoefficient, 0.0f);
    ASSERT_GT (std::abs (v.targetFrequency - v.glideFrequency), 0.01f);

    // 4096 samples later the glide must be over and the frequency exactly the target's.
    renderSum (solo, 4096);
    EXPECT_FLOAT_EQ (v.glideCoefficient, 0.0f);
    EXPECT_EQ (v.glideFrequency, v.targetFrequency);
}

//==============================================================================
// The loudness table is read between its breakpoints: with all modes in range the drive is the
// same at every pitch, so the output level follows the table alone.
TEST (ForgeVoice, OutputLevelInterpolatesTheLoudnessTable)
{
    const auto levelAt = [] (float pitch)
    {
        SoloVoice solo;
    auto& v = solo.voice;
        v.noteOn (makeParams (pipe, soft, pitch), false);
        return v.outputLevel;
    };
    // 63 lies halfway between 57 and 69, so its level must be the mean of theirs. The table is
    // flat below 33 and above 81. The ratio of the levels at 69 and 57 must equal 0.7982 / 0.2974.
    const float at57 = levelAt (57.0f), at69 = levelAt (69.0f);
    EXPECT_NEAR (levelAt (63.0f), 0.5f * (at57 + at69), 1.0e-6f);
    EXPECT_FLOAT_EQ (levelAt (33.0f), levelAt (30.0f));
    EXPECT_FLOAT_EQ (levelAt (81.0f), levelAt (95.0f));
    EXPECT_NEAR (at69 / at57, 0.7982f / 0.2974f, 1.0e-4f);
}

TEST (ForgeVoice, ResetMakesTheVoiceFresh)
{
    // Sample rate 44.1 kHz and smith 2 before the note, so reset's return to 48000 and -1 can be
    // seen.
    SoloVoice solo (44100.0f);
    auto& v = solo.voice;
    v.smith = 2;
    v.noteOn (makeParams (plate, spark, 60.0f), false);
    renderSum (solo, 100);
    v.reset();
    EXPECT_FALSE (v.sounding);
    EXPECT_EQ (v.modeCount, 0);
    EXPECT_EQ (v.smith, -1);
    // The random state returns to a fixed start value.
    EXPECT_EQ (v.random, 0x12345678u);
    EXPECT_EQ (v.hardenCountdown, -1);
    EXPECT_FLOAT_EQ (v.sampleRate, 48000.0f);

    // It keeps its lane, now cleared, and plays there again.
    for (size_t k = 0; k < (size_t) ForgeVoice::maxModes; ++k)
        EXPECT_TRUE (isZero (v.modeRe (k)) && isZero (v.modeIm (k))) << "mode " << k;
    // Still bound to lane 0 of the same ModeLanes, so a note after reset must produce sound.
    v.noteOn (makeParams (steel, hard, 60.0f), false);
    const auto out = renderSum (solo, 200);
    EXPECT_TRUE (std::any_of (out.begin(), out.end(), [] (float x) { return ! isZero (x); }));
}

// A voice keeps its modes in the lane it was bound to. A copy would take the
// original's lane for its own, and rendering either would advance the
// other's modes: no voice can be copied or moved away from its lane.
TEST (ForgeVoice, CannotBeCopiedOrMovedAwayFromItsLane)
{
    EXPECT_FALSE (std::is_copy_constructible_v<ForgeVoice>);
    EXPECT_FALSE (std::is_copy_assignable_v<ForgeVoice>);
    EXPECT_FALSE (std::is_move_constructible_v<ForgeVoice>);
    EXPECT_FALSE (std::is_move_assignable_v<ForgeVoice>);
}

//==============================================================================
TEST (ForgeVoice, NoteOnAndRenderNeverAllocate)
{
    SoloVoice solo;
    auto& v = solo.voice;
    for (int32_t material = 0; material < 6; ++material)
    {
        for (int32_t hammer = 0; hammer < 4; ++hammer)
        {
            auto params = makeParams (material, hammer, 55.0f);
            params.rost = 0.5f;
            params.hardning = 0.9f;
            params.chord = material == chordMaterial ? fiveNoteChord : nullptr;
            params.chordSize = material == chordMaterial ? 5 : 0;

            // Spans a note-on, 4000 samples, a legato glide to a new pitch and 4000 more, for each
            // material and hammer in turn; the count must stay zero.
            AllocationCounter counter;
            v.noteOn (params, false);
            float l = 0.0f, r = 0.0f;
            for (int i = 0; i < 4000; ++i)
                solo.render (l, r);
            params.pitch = 58.0f;
            params.glide = 0.05f;
            v.noteOn (params, true);
            for (int i = 0; i < 4000; ++i)
                solo.render (l, r);
            EXPECT_EQ (counter.count(), 0) << "material " << material << " hammer " << hammer;
        }
    }
}

//==============================================================================
// Eight voices rendered side by side give, bit for bit, what each gives alone,
// added in index order: a lane never sees its neighbours, and the rows past a
// voice's last mode add nothing. The voices differ in everything that changes
// the work per lane: mode count (none, for an empty chord), hammer, quench,
// glide, a start in the middle, an end before the others and a lane that
// rang with more modes before its new note.
struct GroupVoice
{
    VoiceParams params;
    // Sample at which params start; before, when set, plays from sample 0 until then.
    int startAt;
    std::optional<VoiceParams> before {}; // played from sample 0 until startAt
};

std::vector<GroupVoice> groupVoices()
{
    std::vector<GroupVoice> voices;
    const auto add = [&] (VoiceParams p, int startAt, std::optional<VoiceParams> before = std::nullopt)
    { voices.push_back ({ p, startAt, before }); };

    add (makeParams (steel, hard, 60.0f), 0);
    auto chord = makeParams (chordMaterial, bellows, 48.0f);
    chord.chord = sixNoteChord;
    chord.chordSize = 6;
    add (chord, 0);
    auto quenched = makeParams (plate, spark, 67.0f);
    quenched.hardning = 1.0f;
    add (quenched, 0);
    // Voice 3 rings a six-note chord (28 modes) until sample 2500, then takes an empty chord, so
    // the rows its old note filled must stop adding.
    auto fullChord = makeParams (chordMaterial, hard, 52.0f);
    fullChord.chord = sixNoteChord;
    fullChord.chordSize = 6;
    auto empty = makeParams (chordMaterial, soft, 55.0f);
    empty.chord = emptyChord;
    empty.chordSize = 0;
    add (empty, 2500, fullChord);
    auto late = makeParams (castIron, soft, 43.0f);
    late.rost = 0.7f;
    add (late, 1500);
    auto brief = makeParams (pipe, hard, 72.0f);
    brief.klang = 0.0f;
    // A 10 ms note with klang 0, meant to end while the others ring.
    brief.duration = 0.01f;
    add (brief, 0);
    // Voice 6 starts at 700 and voice 4 at 1500, both in the middle of the run.
    add (makeParams (chain, spark, 84.0f), 700);
    auto low = makeParams (steel, bellows, 36.0f);
    low.pan = -0.8f;
    add (low, 0);
    return voices;
}

TEST (ForgeVoice, GroupRendersEachVoiceAsItWouldAlone)
{
    constexpr int samples = 9000;
    constexpr int glideAt = 3000; // voice 0 slides to a new pitch here
    const auto setup = groupVoices();
    // Eight voices, one per lane.
    ASSERT_EQ (setup.size(), ModeLanes::width);

    // smith is set to the index the same way in both renders, so anything that depends on it
    // matches.
    const auto start = [] (ForgeVoice& v, const VoiceParams& p, size_t index)
    {
        v.smith = (int32_t) index;
        v.noteOn (p, false);
    };
    // Five semitones up with a short glide, built from the voice's current params.
    const auto glide = [] (ForgeVoice& v)
    {
        auto p = v.params;
        p.pitch += 5.0f;
        p.glide = 0.01f;
        v.noteOn (p, true);
    };

    // Each voice alone: its share of each sample.
    std::vector<std::vector<std::array<float, 2>>> alone (setup.size());
    // Each voice alone, in lane 0 of its own SoloVoice.
    for (size_t i = 0; i < setup.size(); ++i)
    {
        SoloVoice solo;
        for (int n = 0; n < samples; ++n)
        {
            if (n == 0 && setup[i].before.has_value())
                start (solo.voice, *setup[i].before, i);
            if (n == setup[i].startAt)
                start (solo.voice, setup[i].params, i);
            if (i == 0 && n == glideAt)
                glide (solo.voice);
            float l = 0.0f, r = 0.0f;
            solo.render (l, r);
            alone[i].push_back ({ l, r });
        }
    }

    // All eight in one group.
    ModeLanes modes;
    std::array<ForgeVoice, ModeLanes::width> group;
    // Voice i goes in lane i, all eight sharing one ModeLanes.
    for (size_t i = 0; i < group.size(); ++i)
        group[i].bindModes (modes, i);

    bool briefEnded = false;
    for (int n = 0; n < samples; ++n)
    {
        for (size_t i = 0; i < group.size(); ++i)
        {
            if (n == 0 && setup[i].before.has_value())
                start (group[i], *setup[i].before, i);
            if (n == setup[i].startAt)
                start (group[i], setup[i].params, i);
        }
        if (n == glideAt)
            glide (group[0]);

        float l = 0.0f, r = 0.0f;
        ForgeVoice::renderGroup (group, modes, l, r);

        // The solo outputs summed in index order, which renderGroup's sums must reproduce bit for
        // bit.
        float expectedLeft = 0.0f, expectedRight = 0.0f;
        for (const auto& voice : alone)
        {
            expectedLeft += voice[(size_t) n][0];
            expectedRight += voice[(size_t) n][1];
        }
        ASSERT_TRUE (exactlyEqual (l, expectedLeft)) << "sample " << n << ": " << l << " vs " << expectedLeft;
        ASSERT_TRUE (exactlyEqual (r, expectedRight)) << "sample " << n << ": " << r << " vs " << expectedRight;
        // Voice 5 is the brief one.
        briefEnded = briefEnded || ! group[5].sounding;
    }
    EXPECT_TRUE (briefEnded) << "the brief voice should end while the others ring";
    // Voice 1, the bellows chord, must still ring at the end.
    EXPECT_TRUE (group[1].sounding);
}
} // namespace
