/*
 * Rings each voice as a single decaying rotating phasor: noteOn sets the rotation from the MIDI
 * pitch and the start amplitude from velocity and level, and render advances it one sample and
 * adds the same value to both channels. render also tracks loudness, which chooseVoice uses when
 * stealing, and stops the voice after more than 256 near-silent samples in a row.
 */
#include "engine/ForgeVoice.h"

#include <cmath>

// Stand-in voice until the modal voice lands: a decaying sine at the pitch,
// so the sequencer can be heard and measured.

void ForgeVoice::reset() noexcept
{
    const auto rate = sampleRate;
    *this = ForgeVoice {};
    sampleRate = rate;
}

void ForgeVoice::noteOn (const VoiceParams& newParams, bool) noexcept
{
    params = newParams;
    const float f = 440.0f * std::pow (2.0f, (params.pitch - 69.0f) / 12.0f);
    const float w = f * 6.2831855f / sampleRate;
    modeCount = 1;
    // Scaling the rotation by 0.9995 shrinks the phasor each sample, which makes the ring decay.
    rotCos[0] = std::cos (w) * 0.9995f;
    rotSin[0] = std::sin (w) * 0.9995f;
    re[0] = params.velocity * params.level * 0.2f;
    im[0] = 0.0f;
    loudness = params.velocity;
    quietCount = 0;
    sounding = true;
}

void ForgeVoice::render (float& left, float& right) noexcept
{
    if (! sounding)
        return;
    const float y = im[0] * rotCos[0] + re[0] * rotSin[0];
    re[0] = re[0] * rotCos[0] - im[0] * rotSin[0];
    im[0] = y;
    left += y;
    right += y;
    loudness = loudness * 0.999f + std::abs (y) * 0.001f;
    quietCount = std::abs (y) < 0.00002f ? quietCount + 1 : 0;
    if (quietCount > 256)
    {
        sounding = false;
        loudness = 0.0f;
    }
}
