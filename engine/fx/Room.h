#pragma once

#include <array>
#include <vector>

// A small four-line feedback delay network: the forge's walls. Mutually prime
// line lengths mixed by a Hadamard matrix, each line damped by a one-pole.
class Room
{
public:
    static constexpr int numLines = 4;

    // Allocates; never on the audio thread.
    void prepare (double sampleRate);
    void reset() noexcept;

    // Runs `numSamples` samples through in place. `rum` below 0.001 freezes
    // the room: nothing moves until it is raised again. Does nothing before
    // prepare.
    void process (float* left, float* right, int numSamples, float rum) noexcept;

    // The lines hold only zeros and the dampers rest: a +0 input changes nothing.
    bool isQuiet() const noexcept;
    // Nothing audible in or out: `process` would return the input as it is;
    // `skipSilence` then stands for that many calls of it with +0 in.
    bool isSilent (float rum) const noexcept;
    void skipSilence (float rum, int numSamples) noexcept;

    std::array<std::vector<float>, numLines> lines;
    std::array<int, numLines> index {};
    std::array<float, numLines> damp {};

private:
    // Lines that hold only zeros and dampers at rest.
    bool isQuiet (int count, const std::array<float, numLines>& state) const noexcept;

    // Samples in a row at which every line was written a zero (capped at the
    // longest line): once it reaches the longest line, the lines hold nothing else.
    int zeroWrites = 0;
    int longest = 0;
};
