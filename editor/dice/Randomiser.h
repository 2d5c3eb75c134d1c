#pragma once

#include "engine/params/ParamSnapshot.h"
#include "engine/params/ParameterIds.h"

#include <array>
#include <cstdint>

// Raw parameter values in layout order (the order of paramIdAt).
using RawValues = std::array<float, numParams>;

// What the three dice do to the forge, as pure functions of the current raw
// values and a 64-bit seed: the same inputs always give the same forge, so a
// roll can be tested, and the click only has to draw the seed. Draws come from
// the table of ranges in Randomiser.cpp, chosen to sound like the factory
// presets rather than uniformly over each parameter's whole range.
class Randomiser
{
public:
    // How a row of the range table draws its value.
    enum class Draw
    {
        real,      // uniform in [low, high]
        whole,     // uniform whole number in [low, high]
        weighted,  // whole number low + i, with the weight of entry i
        ofSteps,   // "slag": the fraction [low, high] of the ring's steps, at least one hit
        belowSteps // "vrid": uniform whole in [low, high], kept below the ring's steps
    };

    struct Range
    {
        const char* id;  // per-smith suffix, or global parameter ID
        bool perSmith;
        Draw draw;
        float low;
        float high;
        std::array<uint8_t, 12> weights; // Draw::weighted only
    };

    // Every row, per-smith rows first. Parameters without a row are never
    // touched by any die: "keys", "spel" and "volym".
    static const std::array<Range, 36>& ranges();

    // A whole new forge: every smith's pattern and sound and the global pattern
    // and sound parameters. At least two smiths are on, "harda" is off, and every
    // smith that is on strikes within the first two bars.
    static RawValues wholeForge (const RawValues& current, uint64_t seed);

    // New note loops: a "seed" different from the current one, nothing else.
    static RawValues newLoop (const RawValues& current, uint64_t seed);

    // One smith's pattern and sound parameters, keeping its "on" and "lag".
    static RawValues oneSmith (const RawValues& current, int smith, uint64_t seed);

    // Index into RawValues of a smith's parameter and of a global one.
    static int smithIndex (int smith, const char* suffix);
    static int globalIndex (const char* id);

    // The fields of a snapshot that decide which steps strike, read from raw values.
    static ParamSnapshot patternOf (const RawValues& values);

    // Whether a smith strikes at least once in the first two bars (eight quarter
    // notes), which every "ettan" choice of the table keeps inside one period.
    static bool strikesEarly (const ParamSnapshot& snap, int smith);
};
