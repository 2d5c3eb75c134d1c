#include "engine/fx/Room.h"

#include "engine/DspConstants.h"
#include "engine/fx/QuietFloor.h"

#include <algorithm>
#include <cmath>

namespace
{
// Line lengths in samples at 48 kHz.
constexpr std::array<double, Room::numLines> roomBase { 1031.0, 1327.0, 1523.0, 1871.0 };
} // namespace

void Room::prepare (double sampleRate)
{
    for (size_t k = 0; k < lines.size(); ++k)
        lines[k].assign ((size_t) (std::trunc (roomBase[k] * sampleRate / 48000.0) + 1.0), 0.0f);
    longest = 0;
    for (const auto& line : lines)
        longest = std::max (longest, (int) line.size());
    reset();
}

void Room::reset() noexcept
{
    for (auto& line : lines)
        std::fill (line.begin(), line.end(), 0.0f);
    index = {};
    damp = {};
    zeroWrites = longest;
}

bool Room::isQuiet() const noexcept
{
    return zeroWrites >= longest && isZero (damp[0]) && isZero (damp[1]) && isZero (damp[2]) && isZero (damp[3]);
}

bool Room::isSilent (float rum) const noexcept
{
    return rum < offThreshold || lines[0].empty() || isQuiet();
}

void Room::skipSilence (float rum, int numSamples) noexcept
{
    if (rum < offThreshold || lines[0].empty() || numSamples < 1)
        return;
    for (size_t k = 0; k < lines.size(); ++k)
        index[k] = (int) (((int64_t) index[k] + numSamples) % (int64_t) lines[k].size());
}

void Room::process (float& left, float& right, float rum) noexcept
{
    if (rum < offThreshold || lines[0].empty())
        return;

    if (isPlusZero (left) && isPlusZero (right) && isQuiet())
    {
        // Zeros in, zeros out: only the positions move.
        for (size_t k = 0; k < lines.size(); ++k)
            if (++index[k] >= (int) lines[k].size())
                index[k] = 0;
        return;
    }

    const float feedback = rum * 0.2f + 0.72f;
    const float in = (left + right) * 0.5f;

    std::array<float, numLines> d {};
    for (size_t k = 0; k < d.size(); ++k)
        d[k] = lines[k][(size_t) index[k]];

    const std::array<float, numLines> m { 0.5f * (d[0] + d[1] + d[2] + d[3]),
                                          0.5f * (d[0] - d[1] + d[2] - d[3]),
                                          0.5f * (d[0] + d[1] - d[2] - d[3]),
                                          0.5f * (d[0] - d[1] - d[2] + d[3]) };

    bool wroteZeros = true;
    for (size_t k = 0; k < d.size(); ++k)
    {
        damp[k] = settle (damp[k] + (m[k] - damp[k]) * 0.45f);
        auto& line = lines[k];
        line[(size_t) index[k]] = damp[k] * feedback + in;
        wroteZeros = wroteZeros && isZero (line[(size_t) index[k]]);
        if (++index[k] >= (int) line.size())
            index[k] = 0;
    }
    zeroWrites = wroteZeros ? std::min (zeroWrites + 1, longest) : 0;

    left += (d[0] + d[2]) * rum * 0.45f;
    right += (d[1] + d[3]) * rum * 0.45f;
}
