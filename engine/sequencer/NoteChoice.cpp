/*
 * Picks and voices a smith's loop notes: adjustedHits shifts the hit count, loopValue draws a
 * repeatable value per loop note that pickDegree turns into a scale degree, and degreeToPitch maps
 * a degree to a MIDI pitch.
 */
#include "engine/sequencer/NoteChoice.h"

#include "engine/sequencer/Hash.h"
#include "engine/sequencer/MusicalTables.h"

#include <algorithm>
#include <cmath>

int32_t adjustedHits (const SmithSettings& smith, float x) noexcept
{
    // At x 0.5 nothing changes; at x 1 with 16 steps v is 3, so 5 hits become 8, capped at steg.
    const float v = ((x - 0.5f) * 6.0f) * static_cast<float> (smith.steg) * 0.0625f;
    const auto sum = static_cast<int64_t> (smith.slag) + std::lroundf (v);
    if (sum > smith.steg)
        return smith.steg;
    if (sum < 0)
        return 0;
    return static_cast<int32_t> (sum);
}

int32_t loopValue (int32_t smith, int32_t loopIndex, int64_t period, const ParamSnapshot& snap) noexcept
{
    const auto seed = hashKey (snap.seed);
    const auto who = hashKey (smith);
    const auto index = hashKey (loopIndex);
    float v = hashUnit (seed, who, index, 1u);

    if (! snap.harda)
    {
        const auto p = hashKey (period);
        const float t = hashUnit (seed, who, index, p * 31u + 7u);
        // With dejavu 0.8 a loop note changes in a period only when its draw t is at least 0.8;
        // harda keeps every loop note fixed.
        if (! (snap.dejavu > t))
            v = hashUnit (seed, who, index, p * 977u + 3u);
    }

    return pickDegree (snap.smiths[(size_t) std::clamp (smith, 0, numSmiths - 1)], snap, v);
}

int32_t pickDegree (const SmithSettings& smith, const ParamSnapshot& snap, float r) noexcept
{
    const int32_t range = std::max (1, smith.omf);
    // Below 0.28 gives degree 0, up to 0.42 the fifth's degree when it lies inside omf, and the
    // rest spreads over 0..omf-1.
    if (r < 0.28f)
        return 0;

    const auto scale = scaleIntervals (snap.skala);
    int32_t fifth = -1;
    for (size_t i = 0; i < scale.size(); ++i)
        if (scale[i] == 7)
            fifth = static_cast<int32_t> (i);

    if (r < 0.42f && fifth >= 1 && fifth < range)
        return fifth;

    const float t = std::clamp ((r - 0.42f) / 0.58f, 0.0f, 0.9999f);
    const auto d = static_cast<int32_t> (std::floor (static_cast<float> (range) * t));
    return std::clamp (d, 0, range - 1);
}

float degreeToPitch (int32_t smith, int32_t degree, int32_t transpose, bool octaveUp, const ParamSnapshot& snap) noexcept
{
    const auto scale = scaleIntervals (snap.skala);
    const auto n = std::max<int64_t> (1, static_cast<int64_t> (scale.size()));
    const int64_t d = degree;
    int64_t octave = d / n;
    int64_t index = d % n;
    // Floored split: degree -1 in a seven-note scale is the top note one octave down.
    if (index < 0)
    {
        index += n;
        octave -= 1;
    }

    const auto who = static_cast<size_t> (std::clamp (smith, 0, numSmiths - 1));
    const int64_t pitch = smithBaseNote[who] + scale[(size_t) index] + 12 * (snap.smiths[who].okt + octave)
                          + (octaveUp ? 12 : 0) + snap.grund + transpose;
    return static_cast<float> (pitch);
}
