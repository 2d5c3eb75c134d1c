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

    // `rum` below 0.001 freezes the room: nothing moves until it is raised
    // again. Does nothing before prepare.
    void process (float& left, float& right, float rum) noexcept;

    std::array<std::vector<float>, numLines> lines;
    std::array<int, numLines> index {};
    std::array<float, numLines> damp {};
};
