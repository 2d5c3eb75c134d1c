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
    // The longest line is the count of zero writes after which every line is known to be empty.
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
    // Freshly cleared lines hold only zeros, so the count starts full and the room is quiet right
    // after a reset.
    zeroWrites = longest;
}

bool Room::isQuiet (int count, const std::array<float, numLines>& state) const noexcept
{
    return count >= longest && isZero (state[0]) && isZero (state[1]) && isZero (state[2]) && isZero (state[3]);
}

bool Room::isQuiet() const noexcept
{
    return isQuiet (zeroWrites, damp);
}

bool Room::isSilent (float rum) const noexcept
{
    // Off or unprepared also counts as silent, because `process` returns early in both cases.
    return rum < offThreshold || lines[0].empty() || isQuiet();
}

void Room::skipSilence (float rum, int numSamples) noexcept
{
    if (rum < offThreshold || lines[0].empty() || numSamples < 1)
        return;
    for (size_t k = 0; k < lines.size(); ++k)
        index[k] = (int) (((int64_t) index[k] + numSamples) % (int64_t) lines[k].size());
}

void Room::process (float* left, float* right, int numSamples, float rum) noexcept
{
    if (rum < offThreshold || lines[0].empty())
        return;

    // The state lives in locals for the run: written back through `this` on
    // every sample, each step would wait for the last one's stores.
    std::array<float*, numLines> line {};
    std::array<int, numLines> length {};
    for (size_t k = 0; k < line.size(); ++k)
    {
        line[k] = lines[k].data();
        length[k] = (int) lines[k].size();
    }
    auto at = index;
    auto d = damp;
    int zeros = zeroWrites;

    // Feedback runs from 0.72 at rum 0 to 0.92 at rum 1.
    const float feedback = rum * 0.2f + 0.72f;

    for (int i = 0; i < numSamples; ++i)
    {
        if (isPlusZero (left[i]) && isPlusZero (right[i]) && isQuiet (zeros, d))
        {
            // Zeros in, zeros out: only the positions move.
            for (size_t k = 0; k < at.size(); ++k)
                if (++at[k] >= length[k])
                    at[k] = 0;
            continue;
        }

        const float in = (left[i] + right[i]) * 0.5f;

        std::array<float, numLines> out {};
        for (size_t k = 0; k < out.size(); ++k)
            out[k] = line[k][at[k]];

        // The 4x4 Hadamard matrix scaled by 0.5 is orthonormal, so the mix keeps the lines' energy
        // and only the feedback below 1 makes the loop decay.
        const std::array<float, numLines> m { 0.5f * (out[0] + out[1] + out[2] + out[3]),
                                              0.5f * (out[0] - out[1] + out[2] - out[3]),
                                              0.5f * (out[0] + out[1] - out[2] - out[3]),
                                              0.5f * (out[0] - out[1] - out[2] + out[3]) };

        bool wroteZeros = true;
        for (size_t k = 0; k < out.size(); ++k)
        {
            // `settle` lets a decaying damper reach exactly zero, which `isQuiet` needs.
            d[k] = settle (d[k] + (m[k] - d[k]) * 0.45f);
            const float written = d[k] * feedback + in;
            line[k][at[k]] = written;
            wroteZeros = wroteZeros && isZero (written);
            if (++at[k] >= length[k])
                at[k] = 0;
        }
        // Any nonzero write restarts the count. After `longest` all-zero writes in a row, every
        // cell of every line has been overwritten.
        zeros = wroteZeros ? std::min (zeros + 1, longest) : 0;

        // The outputs were read before this sample's writes, so each line delays by its full
        // length.
        left[i] += (out[0] + out[2]) * rum * 0.45f;
        right[i] += (out[1] + out[3]) * rum * 0.45f;
    }

    index = at;
    damp = d;
    zeroWrites = zeros;
}
