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

int Echo::countWrite (int count, bool zero, int length) noexcept
{
    return zero ? std::min (count + 1, length) : 0;
}

bool Echo::isQuiet (int count, int length, const std::array<float, 4>& state) noexcept
{
    return count >= length && isZero (state[0]) && isZero (state[1]) && isZero (state[2]) && isZero (state[3]);
}

bool Echo::isQuiet() const noexcept
{
    return isQuiet (zeroWrites, (int) lines[0].size(), filter);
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
            zeroWrites = countWrite (zeroWrites, true, length);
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

void Echo::process (float* left, float* right, int numSamples, float eko, int ekotid, double bpm) noexcept
{
    const int length = (int) lines[0].size();
    if (length < 18)
        return;

    // The state lives in locals for the run: written back through `this` on
    // every sample, each step would wait for the last one's stores.
    float* const a = lines[0].data();
    float* const b = lines[1].data();
    int w = write;
    int zeros = zeroWrites;
    auto f = filter;
    auto& [lowA, lowB, slowA, slowB] = f;

    const bool off = eko < offThreshold;
    const int delay = delayFor (ekotid, bpm);
    const float feedback = eko * 0.45f + 0.3f;
    const float inputGain = eko * 0.6f;

    for (int i = 0; i < numSamples; ++i)
    {
        if (off)
        {
            a[w] = 0.0f;
            b[w] = 0.0f;
            zeros = countWrite (zeros, true, length);
        }
        else if (isPlusZero (left[i]) && isPlusZero (right[i]) && isQuiet (zeros, length, f))
        {
            // Zeros in, zeros out: every read, filter and write would give +0.
        }
        else
        {
            int read = w - delay;
            if (read < 0)
                read += length;
            const float outA = a[read];
            const float outB = b[read];

            lowA += (outA - lowA) * 0.28f;
            lowB += (outB - lowB) * 0.28f;
            slowA += (lowA - slowA) * 0.024f;
            slowB += (lowB - slowB) * 0.024f;
            for (auto& state : f)
                state = settle (state);
            const float bandA = lowA - slowA;
            const float bandB = lowB - slowB;

            // Crossed: the right input and the right line's repeats feed line A, which sounds on the left.
            a[w] = std::tanh (bandB * 1.2f) * feedback + right[i] * inputGain;
            b[w] = std::tanh (bandA * 1.2f) * feedback + left[i] * inputGain;
            zeros = countWrite (zeros, isZero (a[w]) && isZero (b[w]), length);

            left[i] += outA * 0.8f;
            right[i] += outB * 0.8f;
        }

        if (++w >= length)
            w = 0;
    }

    write = w;
    zeroWrites = zeros;
    filter = f;
}
