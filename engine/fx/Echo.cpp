#include "engine/fx/Echo.h"

#include "engine/DspConstants.h"
#include "engine/fx/QuietFloor.h"

#include <algorithm>
#include <cmath>

namespace
{
// Quarter notes per "ekotid" choice: 1/8, 1/8 dotted, 1/4, 1/4 dotted, 3/16.
constexpr std::array<double, 5> echoBeats { 0.5, 0.75, 1.0, 1.5, 0.75 };
} // namespace

void Echo::prepare (double newSampleRate)
{
    sampleRate = newSampleRate;
    const auto length = (size_t) (std::trunc (2.0 * sampleRate) + 8.0);
    for (auto& line : lines)
        line.assign (length, 0.0f);
    reset();
}

void Echo::reset() noexcept
{
    for (auto& line : lines)
        std::fill (line.begin(), line.end(), 0.0f);
    write = 0;
    filter = {};
    zeroWrites = (int) lines[0].size();
}

void Echo::countWrite (bool zero) noexcept
{
    zeroWrites = zero ? std::min (zeroWrites + 1, (int) lines[0].size()) : 0;
}

bool Echo::isQuiet() const noexcept
{
    return zeroWrites >= (int) lines[0].size() && isZero (filter[0]) && isZero (filter[1]) && isZero (filter[2])
        && isZero (filter[3]);
}

bool Echo::isSilent (float eko) const noexcept
{
    return lines[0].size() < 18 || eko < offThreshold || isQuiet();
}

void Echo::skipSilence (float eko, int numSamples) noexcept
{
    const int length = (int) lines[0].size();
    if (length < 18 || numSamples < 1)
        return;

    // Switched off, the lines are still erased as the write position passes.
    if (eko < offThreshold)
        for (int i = 0, w = write; i < numSamples; ++i, w = w + 1 < length ? w + 1 : 0)
        {
            lines[0][(size_t) w] = 0.0f;
            lines[1][(size_t) w] = 0.0f;
            countWrite (true);
        }

    write = (int) (((int64_t) write + numSamples) % length);
}

int Echo::delayFor (int ekotid, double bpm) const noexcept
{
    const int length = (int) lines[0].size();
    const double wanted = std::trunc (echoBeats[(size_t) std::clamp (ekotid, 0, 4)] * 60.0 / bpm * sampleRate);
    // Written so that a tempo of 0 (an infinite delay) or NaN also lands on the cap.
    if (! (wanted <= (double) (length - 2)))
        return length - 2;
    return std::max (16, (int) wanted);
}

void Echo::process (float& left, float& right, float eko, int ekotid, double bpm) noexcept
{
    auto& a = lines[0];
    auto& b = lines[1];
    const int length = (int) a.size();
    if (length < 18)
        return;
    const auto w = (size_t) write;

    if (eko < offThreshold)
    {
        a[w] = 0.0f;
        b[w] = 0.0f;
        countWrite (true);
    }
    else if (isPlusZero (left) && isPlusZero (right) && isQuiet())
    {
        // Zeros in, zeros out: every read, filter and write would give +0.
    }
    else
    {
        int read = write - delayFor (ekotid, bpm);
        if (read < 0)
            read += length;
        const float outA = a[(size_t) read];
        const float outB = b[(size_t) read];

        auto& [lowA, lowB, slowA, slowB] = filter;
        lowA += (outA - lowA) * 0.28f;
        lowB += (outB - lowB) * 0.28f;
        slowA += (lowA - slowA) * 0.024f;
        slowB += (lowB - slowB) * 0.024f;
        for (auto& state : filter)
            state = settle (state);
        const float bandA = lowA - slowA;
        const float bandB = lowB - slowB;

        const float feedback = eko * 0.45f + 0.3f;
        const float inputGain = eko * 0.6f;
        // Crossed: the right input and the right line's repeats feed line A, which sounds on the left.
        a[w] = std::tanh (bandB * 1.2f) * feedback + right * inputGain;
        b[w] = std::tanh (bandA * 1.2f) * feedback + left * inputGain;
        countWrite (isZero (a[w]) && isZero (b[w]));

        left += outA * 0.8f;
        right += outB * 0.8f;
    }

    if (++write >= length)
        write = 0;
}
