#include "editor/dice/Randomiser.h"

#include "engine/sequencer/HitDecision.h"
#include "engine/sequencer/NoteChoice.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
using Draw = Randomiser::Draw;

// The ranges of the dice. Levels stay where the factory presets sit, so a roll
// is clean and balanced; rates are mostly "1/16" and "1/8"; "ettan" only takes
// periods of two bars or more, so every ring fits whole inside a period.
// clang-format off
const std::array<Randomiser::Range, 36> rangeTable { {
    // per smith     draw                low     high    weights (from low upward)
    { "on",    true,  Draw::weighted,    0.0f,   1.0f,   { 1, 3 } },
    { "steg",  true,  Draw::weighted,    5.0f,  16.0f,   { 1, 0, 2, 2, 1, 0, 1, 2, 1, 0, 0, 6 } },
    { "slag",  true,  Draw::ofSteps,     0.19f,  0.5f,   {} },
    { "vrid",  true,  Draw::belowSteps,  0.0f,   3.0f,   {} },
    { "takt",  true,  Draw::weighted,    0.0f,   3.0f,   { 2, 6, 1, 1 } },             // 1/8 1/16 1/16T 1/32
    { "mat",   true,  Draw::weighted,    0.0f,   5.0f,   { 3, 1, 2, 2, 2, 1 } },
    { "ham",   true,  Draw::weighted,    0.0f,   3.0f,   { 3, 3, 1, 1 } },
    { "toner", true,  Draw::whole,       2.0f,   7.0f,   {} },
    { "omf",   true,  Draw::whole,       2.0f,   7.0f,   {} },
    { "okt",   true,  Draw::weighted,   -1.0f,   1.0f,   { 1, 4, 2 } },
    { "klang", true,  Draw::real,        0.15f,  0.75f,  {} },
    { "ljus",  true,  Draw::real,        0.25f,  0.8f,   {} },
    { "studs", true,  Draw::real,        0.0f,   0.2f,   {} },
    { "kedja", true,  Draw::real,        0.0f,   0.2f,   {} },
    { "lag",   true,  Draw::weighted,    0.0f,   2.0f,   { 6, 1, 1 } },                // ENSAM, LAG A, LAG B
    { "glid",  true,  Draw::real,        0.0f,   0.2f,   {} },
    { "pan",   true,  Draw::real,       -0.4f,   0.4f,   {} },
    { "niva",  true,  Draw::real,        0.45f,  0.85f,  {} },
    // global
    { "skala",    false, Draw::weighted, 0.0f,   8.0f,   { 3, 1, 2, 2, 1, 1, 0, 1, 0 } }, // no "Oktaver", no "Kromatisk"
    { "grund",    false, Draw::whole,    0.0f,  11.0f,   {} },
    { "ackord",   false, Draw::whole,    0.0f,   7.0f,   {} },
    { "ettan",    false, Draw::weighted, 2.0f,   4.0f,   { 1, 3, 1 } },                // every 2nd, 4th, 8th bar
    { "seed",     false, Draw::whole,    0.0f, 9999.0f,  {} },
    { "dejavu",   false, Draw::real,     0.6f,   0.95f,  {} },
    { "kaos",     false, Draw::real,     0.05f,  0.35f,  {} },
    { "harda",    false, Draw::whole,    0.0f,   0.0f,   {} },                         // always off, like a preset
    { "sympati",  false, Draw::real,     0.15f,  0.45f,  {} },
    { "gnistor",  false, Draw::real,     0.0f,   0.35f,  {} },
    { "hardning", false, Draw::real,     0.0f,   0.2f,   {} },
    { "rost",     false, Draw::real,     0.0f,   0.25f,  {} },
    { "sub",      false, Draw::real,     0.15f,  0.35f,  {} },
    { "hammare",  false, Draw::real,     0.45f,  0.6f,   {} },
    { "glod",     false, Draw::real,     0.4f,   0.7f,   {} },
    { "eko",      false, Draw::real,     0.15f,  0.5f,   {} },
    { "ekotid",   false, Draw::whole,    0.0f,   4.0f,   {} },
    { "rum",      false, Draw::real,     0.15f,  0.45f,  {} },
} };
// clang-format on

// splitmix64: every draw of a roll comes from the one seed, in a fixed order.
class Dice
{
public:
    explicit Dice (uint64_t seed) : state (seed) {}

    uint64_t next()
    {
        uint64_t z = (state += 0x9e3779b97f4a7c15ull);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
        return z ^ (z >> 31);
    }

    // Uniform in [0, 1), from the top 24 bits so every value is exact as a float.
    float unit() { return (float) (next() >> 40) * (1.0f / 16777216.0f); }

    // Uniform whole number in [0, count).
    int below (int count) { return count > 1 ? (int) (next() % (uint64_t) count) : 0; }

private:
    uint64_t state;
};

int weightedPick (Dice& dice, const std::array<uint8_t, 12>& weights)
{
    int total = 0;
    for (auto w : weights)
        total += w;
    auto roll = dice.below (total);
    for (size_t i = 0; i < weights.size(); ++i)
    {
        if (roll < weights[i])
            return (int) i;
        roll -= weights[i];
    }
    return 0;
}

// A value for every draw but the two that depend on the ring's steps.
float drawValue (Dice& dice, const Randomiser::Range& range)
{
    switch (range.draw)
    {
        case Draw::real:
            return range.low + (range.high - range.low) * dice.unit();
        case Draw::whole:
            return range.low + (float) dice.below ((int) (range.high - range.low) + 1);
        case Draw::weighted:
            return range.low + (float) weightedPick (dice, range.weights);
        case Draw::ofSteps:
        case Draw::belowSteps:
            break;
    }
    return range.low;
}

int whole (float v) { return (int) std::lround (v); }

const Randomiser::Range& rowFor (const char* id)
{
    for (const auto& range : rangeTable)
        if (std::strcmp (range.id, id) == 0)
            return range;
    jassertfalse;
    return rangeTable[0];
}

// Draws every per-smith row of one smith into `values`; with keepOnAndLag its
// "on" and "lag" stay as they are.
void drawSmith (RawValues& values, int smith, float hammare, Dice& dice, bool keepOnAndLag)
{
    // Steps first: the hits and the rotation are drawn against them.
    values[(size_t) Randomiser::smithIndex (smith, "steg")] = drawValue (dice, rowFor ("steg"));

    for (const auto& range : rangeTable)
    {
        if (! range.perSmith || std::strcmp (range.id, "steg") == 0)
            continue;
        const auto index = Randomiser::smithIndex (smith, range.id);
        // Drawn even when kept, so a smith's other values do not depend on whether it keeps them.
        const float drawn = drawValue (dice, range);
        const float u = dice.unit();
        const bool kept = keepOnAndLag && (std::strcmp (range.id, "on") == 0 || std::strcmp (range.id, "lag") == 0);
        if (kept)
            continue;

        const int steps = std::clamp (whole (values[(size_t) Randomiser::smithIndex (smith, "steg")]), 1, 16);
        if (range.draw == Draw::ofSteps)
        {
            const float fraction = range.low + (range.high - range.low) * u;
            SmithSettings s;
            s.steg = steps;
            s.slag = std::clamp ((int) std::lround (fraction * (float) steps), 1, steps);
            // The global "hammare" thins the hits out below its middle: keep at least one.
            while (adjustedHits (s, hammare) < 1 && s.slag < s.steg)
                ++s.slag;
            values[(size_t) index] = (float) s.slag;
        }
        else if (range.draw == Draw::belowSteps)
        {
            const int most = std::min (whole (range.high), steps - 1);
            values[(size_t) index] = (float) std::min ((int) (u * (float) (most + 1)), most);
        }
        else
        {
            values[(size_t) index] = drawn;
        }
    }
}
} // namespace

const std::array<Randomiser::Range, 36>& Randomiser::ranges()
{
    return rangeTable;
}

int Randomiser::smithIndex (int smith, const char* suffix)
{
    for (size_t k = 0; k < smithParamSuffixes.size(); ++k)
        if (std::strcmp (smithParamSuffixes[k], suffix) == 0)
            return smith * numSmithParams + (int) k;
    jassertfalse;
    return 0;
}

int Randomiser::globalIndex (const char* id)
{
    for (size_t k = 0; k < globalParamIds.size(); ++k)
        if (std::strcmp (globalParamIds[k], id) == 0)
            return numSmiths * numSmithParams + (int) k;
    jassertfalse;
    return 0;
}

ParamSnapshot Randomiser::patternOf (const RawValues& values)
{
    ParamSnapshot snap;
    for (int s = 0; s < numSmiths; ++s)
    {
        auto& smith = snap.smiths[(size_t) s];
        const auto at = [&] (const char* suffix) { return values[(size_t) smithIndex (s, suffix)]; };
        smith.on = at ("on") > 0.5f;
        smith.steg = std::clamp (whole (at ("steg")), 1, 16);
        smith.slag = std::clamp (whole (at ("slag")), 0, smith.steg);
        smith.vrid = whole (at ("vrid"));
        smith.takt = (int32_t) at ("takt");
        smith.toner = whole (at ("toner"));
        smith.omf = whole (at ("omf"));
        smith.lag = (int32_t) at ("lag");
    }
    const auto global = [&] (const char* id) { return values[(size_t) globalIndex (id)]; };
    snap.seed = whole (global ("seed"));
    snap.kaos = global ("kaos");
    snap.dejavu = global ("dejavu");
    snap.harda = global ("harda") > 0.5f;
    snap.hammare = global ("hammare");
    snap.skala = (int32_t) global ("skala");
    return snap;
}

bool Randomiser::strikesEarly (const ParamSnapshot& snap, int smith)
{
    const auto steps = std::llround (8.0 / rateBeats (snap.smiths[(size_t) smith].takt));
    for (int64_t step = 0; step < steps; ++step)
    {
        const auto hit = decideHit (snap, smith, step, 0);
        if (hit.isHit && hit.strikes)
            return true;
    }
    return false;
}

RawValues Randomiser::wholeForge (const RawValues& current, uint64_t seed)
{
    Dice dice (seed);
    RawValues values = current;

    for (const auto& range : rangeTable)
        if (! range.perSmith)
            values[(size_t) globalIndex (range.id)] = drawValue (dice, range);

    const float hammare = values[(size_t) globalIndex ("hammare")];
    for (int s = 0; s < numSmiths; ++s)
        drawSmith (values, s, hammare, dice, false);

    // A forge of one smith is no forge: switch on the first ones that are off.
    int on = 0;
    for (int s = 0; s < numSmiths; ++s)
        on += values[(size_t) smithIndex (s, "on")] > 0.5f ? 1 : 0;
    for (int s = 0; s < numSmiths && on < 2; ++s)
    {
        auto& flag = values[(size_t) smithIndex (s, "on")];
        if (flag < 0.5f)
        {
            flag = 1.0f;
            ++on;
        }
    }

    // A team can leave a smith without a turn in the bars it plays; such a
    // smith plays alone. Leaving a team changes the others' turns, so repeat.
    for (bool changed = true; changed;)
    {
        changed = false;
        const auto snap = patternOf (values);
        for (int s = 0; s < numSmiths && ! changed; ++s)
        {
            if (snap.smiths[(size_t) s].on && snap.smiths[(size_t) s].lag != 0 && ! strikesEarly (snap, s))
            {
                values[(size_t) smithIndex (s, "lag")] = 0.0f;
                changed = true;
            }
        }
    }
    return values;
}

RawValues Randomiser::newLoop (const RawValues& current, uint64_t seed)
{
    Dice dice (seed);
    RawValues values = current;
    const auto& range = rowFor ("seed");
    const int count = whole (range.high - range.low) + 1;
    auto& value = values[(size_t) globalIndex ("seed")];
    const int now = std::clamp (whole (value), whole (range.low), whole (range.high)) - whole (range.low);
    // A step of 1 to count - 1 around the range can never land on the current seed.
    value = range.low + (float) ((now + 1 + dice.below (count - 1)) % count);
    return values;
}

RawValues Randomiser::oneSmith (const RawValues& current, int smith, uint64_t seed)
{
    Dice dice (seed);
    RawValues values = current;
    smith = std::clamp (smith, 0, numSmiths - 1);
    drawSmith (values, smith, values[(size_t) globalIndex ("hammare")], dice, true);
    return values;
}
