#pragma once

#include <array>
#include <vector>

// The tempo-synced ping-pong echo: two crossed delay lines, each fed back with
// the other's band-passed, gently saturated output, so repeats alternate sides
// and lose their lows and highs as they go.
class Echo
{
public:
    // Lines of trunc(2 * rate) + 8 samples: two seconds is the longest delay.
    // Allocates; never on the audio thread.
    void prepare (double sampleRate);
    void reset() noexcept;

    // Runs `numSamples` samples through in place. `eko` below 0.001 passes the
    // signal and erases the lines as the write position sweeps them. Does
    // nothing before prepare.
    void process (float* left, float* right, int numSamples, float eko, int ekotid, double bpm) noexcept;

    // The lines hold only zeros and the filters rest: a +0 input changes nothing.
    bool isQuiet() const noexcept;
    // Nothing audible in or out: `process` would return the input as it is;
    // `skipSilence` then stands for that many calls of it with +0 in.
    bool isSilent (float eko) const noexcept;
    void skipSilence (float eko, int numSamples) noexcept;

    // Delay in samples for an "ekotid" choice at a tempo, cut to what the lines hold.
    int delayFor (int ekotid, double bpm) const noexcept;

    std::array<std::vector<float>, 2> lines; // A (feeds the left), B (feeds the right)
    int write = 0;
    std::array<float, 4> filter {}; // lowA, lowB, slowA, slowB

private:
    // The count of zeros written in a row after one more write.
    static int countWrite (int count, bool zero, int length) noexcept;
    // Lines that hold only zeros and filters at rest.
    static bool isQuiet (int count, int length, const std::array<float, 4>& state) noexcept;

    double sampleRate = 48000.0;
    // Zeros written in a row to both lines (capped at the line length): once it
    // reaches the length, the lines hold nothing else.
    int zeroWrites = 0;
};
