/*
 * Gathers each sounding voice's exciter value and quench factor into lanes, advances all their
 * modes in one vector pass, then hands each voice its lane's three sums in index order.
 */
#include "engine/voice/VoiceGroup.h"

#include "engine/fx/QuietFloor.h"

#include <algorithm>
#include <bit>
#include <cstdint>

void renderVoiceGroup (std::span<ForgeVoice> voices, ModeLanes& modes, float& left, float& right) noexcept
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
        // The pass covers the most modes any sounding voice has: mode counts 12 and 20 advance 20
        // rows in every lane.
        rowCount = std::max (rowCount, (size_t) std::clamp (v.modeCount, 0, ForgeVoice::maxModes));
        e[i] = v.beginSample();
        q[i] = v.quench;
        excited = excited || ! (isZero (e[i]) && v.hasPlainDrives());
        // Compared by bits, so only exactly 1.0f skips the quench; -0, NaN or 0.99999994 all take
        // the quench path.
        quenched = quenched || std::bit_cast<uint32_t> (q[i]) != std::bit_cast<uint32_t> (1.0f);
    }

    if (! anySounding)
        return;

    const auto sums = modes.advance (rowCount, e, q, excited, quenched);

    for (size_t i = 0; i < count; ++i)
        if (voices[i].sounding)
            voices[i].finishSample ({ sums.left[i], sums.right[i], sums.magnitude[i] }, left, right);
}
