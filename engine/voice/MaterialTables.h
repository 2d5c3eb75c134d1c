#pragma once

#include <array>
#include <cstdint>

// One resonance of an anvil material.
struct Partial
{
    float ratio;      // multiple of the fundamental
    float amplitude;
    float decayScale; // multiplies the base decay time
};

// Indexed by material 0..5: "STÅL", "GJUTJÄRN", "PLÅT", "RÖR", "KEDJA", "ACKORD".
inline constexpr int32_t materialCount = 6;
// clang-format off
inline constexpr std::array<float, materialCount> materialDecayLong { 7.0f, 2.2f, 4.5f, 1.6f, 4.0f, 5.0f };
inline constexpr std::array<float, materialCount> materialDecayShort { 0.25f, 0.08f, 0.15f, 0.06f, 0.12f, 0.2f };

inline constexpr std::array<Partial, 12> steelPartials { {
    { 0.5f, 0.24f, 1.3f }, { 1.0f, 1.0f, 1.0f }, { 1.183f, 0.8f, 0.8f }, { 1.506f, 0.55f, 0.7f },
    { 2.0f, 0.7f, 0.6f }, { 2.514f, 0.45f, 0.45f }, { 2.662f, 0.38f, 0.42f }, { 3.011f, 0.33f, 0.36f },
    { 4.166f, 0.24f, 0.3f }, { 5.433f, 0.17f, 0.24f }, { 6.796f, 0.11f, 0.2f }, { 8.215f, 0.08f, 0.16f },
} };

inline constexpr std::array<Partial, 8> castIronPartials { {
    { 1.0f, 1.0f, 1.0f }, { 1.012f, 0.4f, 0.9f }, { 2.756f, 0.6f, 0.55f }, { 2.79f, 0.25f, 0.5f },
    { 5.404f, 0.35f, 0.32f }, { 8.933f, 0.2f, 0.2f }, { 13.344f, 0.11f, 0.13f }, { 18.64f, 0.06f, 0.09f },
} };

inline constexpr std::array<Partial, 6> pipePartials { {
    { 1.0f, 1.0f, 1.0f }, { 2.003f, 0.42f, 0.7f }, { 3.009f, 0.24f, 0.5f },
    { 4.02f, 0.15f, 0.4f }, { 5.04f, 0.09f, 0.3f }, { 6.07f, 0.06f, 0.24f },
} };
// clang-format on

inline constexpr int32_t platePartialCount = 22;
inline constexpr int32_t chainPartialCount = 16;

// The plate's and the chain's partials come from formulas. Both lists are
// filled while the program loads, so the audio thread only ever reads them.
const std::array<Partial, platePartialCount>& platePartials() noexcept;
const std::array<Partial, chainPartialCount>& chainPartials() noexcept;

// Output gain that evens out the voices' loudness, by material, hammer
// ("HÅRD", "MJUK", "GNISTA", "BÄLG") and pitch breakpoint (MIDI 33, 45, 57, 69, 81).
inline constexpr int32_t loudnessBreakpoints = 5;
// clang-format off
inline constexpr float voiceLoudness[materialCount][4][loudnessBreakpoints] {
    { { 0.0283f, 0.0289f, 0.0295f, 0.0315f, 0.0396f },
      { 0.0299f, 0.041f, 0.0996f, 0.3872f, 0.937f },
      { 0.2167f, 0.2204f, 0.2144f, 0.2152f, 0.1618f },
      { 0.4402f, 0.3945f, 0.3749f, 0.349f, 0.43f } },
    { { 0.0372f, 0.0376f, 0.0394f, 0.0447f, 0.0593f },
      { 0.038f, 0.0525f, 0.2426f, 0.6771f, 1.4333f },
      { 0.2793f, 0.2785f, 0.2785f, 0.3225f, 0.2212f },
      { 0.4987f, 0.4279f, 0.4856f, 0.4428f, 0.5919f } },
    { { 0.0465f, 0.0481f, 0.0516f, 0.0597f, 0.0782f },
      { 0.0478f, 0.0674f, 0.3323f, 0.9582f, 2.024f },
      { 0.3465f, 0.3445f, 0.3327f, 0.3075f, 0.2472f },
      { 0.6804f, 0.567f, 0.6575f, 0.5201f, 0.711f } },
    { { 0.0514f, 0.0518f, 0.0527f, 0.0556f, 0.068f },
      { 0.0532f, 0.0729f, 0.2974f, 0.7982f, 1.6689f },
      { 0.3898f, 0.3869f, 0.3816f, 0.3884f, 0.2638f },
      { 0.6637f, 0.5834f, 0.6485f, 0.556f, 0.6845f } },
    { { 0.0397f, 0.04f, 0.0409f, 0.0441f, 0.0553f },
      { 0.0393f, 0.055f, 0.2743f, 0.8046f, 1.707f },
      { 0.2912f, 0.2881f, 0.283f, 0.2768f, 0.2002f },
      { 0.5774f, 0.4628f, 0.51f, 0.4138f, 0.5458f } },
    { { 0.033f, 0.0339f, 0.0352f, 0.0388f, 0.0527f },
      { 0.0375f, 0.0576f, 0.2471f, 0.6242f, 1.313f },
      { 0.2548f, 0.2603f, 0.268f, 0.2711f, 0.1959f },
      { 0.4864f, 0.4364f, 0.4308f, 0.4297f, 0.5522f } },
};
// clang-format on
