#pragma once

#include "engine/voice/MaterialTables.h"
#include "engine/voice/ModeLanes.h"
#include "engine/voice/VoiceParams.h"

#include <array>
#include <cstdint>
#include <span>

// What the modes of one voice give in one sample: the panned sums and the sum
// of magnitudes.
struct ModeSums
{
    float left = 0.0f, right = 0.0f, magnitude = 0.0f;
};

// One struck anvil: a hammer exciter driving up to 28 decaying complex
// resonators. Plain data; nothing on the heap. Its modes live in one lane of a
// ModeLanes shared with seven other voices (bindModes), so that the eight are
// rendered side by side (renderGroup).
class ForgeVoice
{
public:
    static constexpr int maxModes = (int) ModeLanes::maxModes;

    ForgeVoice() = default;
    // A copy would point at the original's lane and advance its modes as its
    // own: a voice stays where it was bound.
    ForgeVoice (const ForgeVoice&) = delete;

    // Gives the voice its lane. Bound once; reset keeps the binding.
    void bindModes (ModeLanes& lanes, size_t laneIndex) noexcept;
    void reset() noexcept;
    void noteOn (const VoiceParams& newParams, bool legato) noexcept;

    // Renders up to eight voices whose modes share `modes`, voice i in lane i,
    // and adds their next samples to both outputs in index order, exactly as
    // rendering one after another would. A silent voice adds nothing.
    static void renderGroup (std::span<ForgeVoice> voices, ModeLanes& modes, float& left, float& right) noexcept;

    // Mode k's state; the update itself runs in ModeLanes.
    float modeRe (size_t k) const noexcept { return modes->rows[k].re[lane]; }
    float modeIm (size_t k) const noexcept { return modes->rows[k].im[lane]; }

    int32_t smith = -1;
    int64_t stamp = 0;
    float sampleRate = 48000.0f;
    VoiceParams params {};
    uint32_t random = 0x12345678u;
    bool sounding = false;
    int32_t modeCount = 0;
    std::array<float, maxModes> ratio {}, decay {};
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
    // Only reset assigns, and puts the binding back.
    ForgeVoice& operator= (const ForgeVoice&) = default;

    // The material's shared partial list; a material above 4 uses "KEDJA".
    static std::span<const Partial> computePartials (int32_t material) noexcept;

    // The two halves of a sounding voice's sample, around the update of its
    // modes: the exciter value for this sample (glide and hardening move
    // first), then hiss, loudness and the end test; it gives the voice's share
    // of both outputs.
    float beginSample() noexcept;
    ModeSums finishSample (ModeSums sums) noexcept;

    // The steps of one sample, in order.
    void advanceGlide() noexcept;
    float exciterSample() noexcept;
    void advanceHardening() noexcept;
    void addHiss (ModeSums& sums) noexcept;
    void testForEnd (float magnitude) noexcept;

    void buildModes (float fundamental) noexcept;
    void addMode (float partialRatio, float amplitude, float decayScale, float panOffset) noexcept;
    void retune (float fundamental) noexcept;
    void countDownDuration() noexcept;
    void clearModesAndFlushNoise() noexcept;
    float nextUnit() noexcept;
    float nextBipolar() noexcept;

    // Kept while buildModes adds its modes.
    float buildFundamental = 100.0f;
    float strikePosition = 0.0f;
    float brightness = 0.0f;
    float brightnessExponent = 0.0f;
    float baseDecay = 0.0f;
    // Where the modes live.
    ModeLanes* modes = nullptr;
    size_t lane = 0;
    // Every drive is a finite number >= 0: e × drive is then +0 whenever e is zero.
    bool drivesArePlain = true;
};
