#pragma once

#include "engine/voice/MaterialTables.h"
#include "engine/voice/VoiceParams.h"

#include <array>
#include <cstdint>
#include <span>

// The mode arrays of one voice, for the per-sample kernel.
struct ModeArrays
{
    float* __restrict re;
    float* __restrict im;
    const float* __restrict rotCos;
    const float* __restrict rotSin;
    const float* __restrict drive;
    const float* __restrict gainLeft;
    const float* __restrict gainRight;
};

// What the modes give in one sample: the panned sums and the sum of magnitudes.
struct ModeSums
{
    float left = 0.0f, right = 0.0f, magnitude = 0.0f;
};

// Advances `count` modes by one sample with exciter value e and quench factor
// q. `drivesArePlain` (every drive finite and not negative) lets it skip the
// exciter term while e is zero.
ModeSums advanceModeArrays (const ModeArrays& modes, size_t count, float e, float q, bool drivesArePlain) noexcept;

// One struck anvil: a hammer exciter driving up to 28 decaying complex
// resonators. Plain data; nothing on the heap.
class ForgeVoice
{
public:
    static constexpr int maxModes = 28;

    void reset() noexcept;
    void noteOn (const VoiceParams& newParams, bool legato) noexcept;
    // Adds the voice's next sample to both outputs; nothing while silent.
    void render (float& left, float& right) noexcept;

    int32_t smith = -1;
    int64_t stamp = 0;
    float sampleRate = 48000.0f;
    VoiceParams params {};
    uint32_t random = 0x12345678u;
    bool sounding = false;
    int32_t modeCount = 0;
    std::array<float, maxModes> ratio {}, decay {}, rotCos {}, rotSin {}, drive {}, re {}, im {}, gainLeft {}, gainRight {};
    float outputLevel = 1.0f;
    float loudness = 0.0f;
    float glideFrequency = 100.0f;
    float targetFrequency = 100.0f;
    float glideCoefficient = 0.0f;
    int32_t glideCounter = 0;
    int32_t exciterPosition = 0;
    int32_t exciterLength = 1;
    int32_t durationLeft = 0;
    int32_t quietCount = 0;
    int32_t hardenCountdown = -1;
    float bellowsNoise = 0.0f;
    float sparkNoise = 0.0f;
    float quench = 1.0f;
    float hissAmplitude = 0.0f;
    float hissNoise = 0.0f;

private:
    // The material's shared partial list; a material above 4 uses "KEDJA".
    static std::span<const Partial> computePartials (int32_t material) noexcept;

    // The steps of one sample, in order.
    float beginSample() noexcept; // glide, exciter, hardening
    void advanceGlide() noexcept;
    float exciterSample() noexcept;
    void advanceHardening() noexcept;
    ModeSums advanceModes (float e) noexcept;
    void finishSample (ModeSums sums, float& left, float& right) noexcept; // hiss, loudness, output, end test
    void addHiss (ModeSums& sums) noexcept;
    void testForEnd (float magnitude) noexcept;

    void buildModes (float fundamental) noexcept;
    void addMode (float partialRatio, float amplitude, float decayScale, float panOffset) noexcept;
    void retune (float fundamental) noexcept;
    void countDownDuration() noexcept;
    void flushSubnormalState() noexcept;
    float nextUnit() noexcept;
    float nextBipolar() noexcept;

    // Kept while buildModes adds its modes.
    float buildFundamental = 100.0f;
    float strikePosition = 0.0f;
    float brightness = 0.0f;
    float brightnessExponent = 0.0f;
    float baseDecay = 0.0f;
    // Every drive is a finite number >= 0: e × drive is then +0 whenever e is zero.
    bool drivesArePlain = true;
};
