/*
 * Turns a snapshot and a song position into step locations and per-smith hit decisions.
 * makeStepGrid derives whole step counts per bar and per period from a step length, and locateStep
 * splits a position into a global step, a period and the step inside it. decideHit then runs the
 * rotated euclidean test, numbers the hit, takes its loop note from NoteChoice, and applies the
 * team turn, the chaos drop and ghost, and a velocity. Every random draw is hashUnit keyed on
 * seed, smith, hit number and period, so equal inputs give equal decisions.
 */
#include "engine/sequencer/HitDecision.h"

#include "engine/sequencer/FloorMod.h"
#include "engine/sequencer/Hash.h"
#include "engine/sequencer/NoteChoice.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace
{
// Indexed by the takt choice; 1/6 quarter note gives three steps per eighth note.
constexpr std::array<double, 4> stepBeatsByRate { 0.5, 0.25, 1.0 / 6.0, 0.125 };

// Keeps a float-to-integer conversion defined for any position a host sends.
constexpr double wholeLimit = 4.0e15;

// Rounds to the nearest count and never returns less than one, so the result is usable as a
// floorMod or floorDiv divisor; 4 quarter notes at 1/6 give 24.
int64_t wholeStepsIn (double quarterNotes, double stepBeats) noexcept
{
    return std::max<int64_t> (1, std::llround (quarterNotes / stepBeats));
}

// With steps 8 and hits 3, (m * 3) mod 8 is below 3 only for m of 0, 3 and 6, so those positions
// after rotation are hits.
bool passesEuclid (int64_t position, int64_t rotation, int64_t steps, int64_t hits) noexcept
{
    const auto m = floorMod (position - rotation, steps);
    return (m * hits) % steps < hits;
}
} // namespace

double rateBeats (int32_t takt) noexcept
{
    return stepBeatsByRate[(size_t) std::clamp (takt, 0, (int32_t) stepBeatsByRate.size() - 1)];
}

double stepBeats (const ParamSnapshot& snap, int32_t smith, bool doubleSpeed) noexcept
{
    const double beats = rateBeats (snap.smiths[(size_t) std::clamp (smith, 0, numSmiths - 1)].takt);
    return doubleSpeed ? beats * 0.5 : beats;
}

TeamTurn teamTurn (const ParamSnapshot& snap, int32_t smith) noexcept
{
    TeamTurn turn;
    // With smiths 0, 2 and 3 on and in team 1, smith 2 gets size 3 and rank 1, so it strikes hits
    // 1, 4, 7 and so on.
    const auto s = std::clamp (smith, 0, numSmiths - 1);
    const auto team = snap.smiths[(size_t) s].lag;
    if (team == 0)
        return turn;

    turn.size = 0;
    for (int32_t j = 0; j < numSmiths; ++j)
    {
        const auto& other = snap.smiths[(size_t) j];
        if (other.on && other.lag == team)
        {
            ++turn.size;
            if (j < s)
                ++turn.rank;
        }
    }
    // A size of zero, when no team member is on, would break floorMod in takesTurn.
    turn.size = std::max<int64_t> (1, turn.size);
    return turn;
}

bool takesTurn (const TeamTurn& turn, int64_t hitNo) noexcept
{
    return turn.size <= 1 || floorMod (hitNo, turn.size) == turn.rank;
}

StepGrid makeStepGrid (const ParamSnapshot& snap, double stepBeats) noexcept
{
    StepGrid grid;
    grid.stepBeats = stepBeats;
    // An unusable step length leaves one step per bar and per period and no period length.
    if (! std::isfinite (stepBeats) || ! (stepBeats > 0.0))
        return grid;

    grid.stepsPerBar = wholeStepsIn (4.0, stepBeats);
    if (snap.ettanBars > 0)
    {
        // ettanBars 2 gives an 8-quarter-note period, which is 32 steps at 1/16.
        grid.periodLength = 4.0 * snap.ettanBars;
        grid.stepsPerPeriod = wholeStepsIn (grid.periodLength, stepBeats);
    }
    else
    {
        grid.stepsPerPeriod = wholeStepsIn (16.0, stepBeats);
    }
    return grid;
}

StepLocation locateStep (const StepGrid& grid, double ppq) noexcept
{
    StepLocation where;
    const double stepBeats = grid.stepBeats;
    if (! std::isfinite (ppq) || ! std::isfinite (stepBeats) || ! (stepBeats > 0.0))
    {
        where.onBarLine = true;
        return where;
    }

    const double exact = ppq / stepBeats;
    // The tolerance counts a position a hair short of a boundary as the next step: exact 3.9999995
    // gives whole 4 and fraction about -5e-7.
    double whole = std::floor (exact + 1e-6);
    if (! std::isfinite (whole))
        whole = 0.0;
    whole = std::clamp (whole, -wholeLimit, wholeLimit);

    const auto g = static_cast<int64_t> (whole);
    where.globalStep = g;
    where.fraction = exact - whole;
    where.onBarLine = floorMod (g, grid.stepsPerBar) == 0;
    where.period = floorDiv (g, grid.stepsPerPeriod);

    // With ettan on, g 70 at 32 steps per period gives period 2, step 6 and periodStart 16; with
    // it off the step keeps counting from the song start.
    if (grid.periodLength > 0.0)
    {
        where.step = g - where.period * grid.stepsPerPeriod;
        where.periodStart = static_cast<double> (where.period) * grid.periodLength;
    }
    else
    {
        where.step = g;
        where.periodStart = 0.0;
    }
    return where;
}

StepLocation locateStep (const ParamSnapshot& snap, double ppq, double stepBeats) noexcept
{
    return locateStep (makeStepGrid (snap, stepBeats), ppq);
}

HitDecision decideHit (const ParamSnapshot& snap, int32_t smith, int64_t step, int64_t period) noexcept
{
    HitDecision d;
    const auto s = std::clamp (smith, 0, numSmiths - 1);
    const auto& settings = snap.smiths[(size_t) s];

    const int64_t steps = settings.steg;
    if (steps <= 0)
        return d;

    // The hammare control moves the hit count before the euclidean test.
    const int64_t hits = adjustedHits (settings, snap.hammare);
    const auto n = floorMod (step, steps);
    d.ringPosition = n;
    if (hits <= 0)
        return d;

    const int64_t rotation = settings.vrid;
    if (! passesEuclid (n, rotation, steps, hits))
        return d;
    d.isHit = true;

    if (step > 0)
    {
        int64_t before = 0;
        for (int64_t k = 0; k < n; ++k)
            if (passesEuclid (k, rotation, steps, hits))
                ++before;
        // Full rings times hits plus the hits before n in this ring: steps 8, hits 3, rotation 0,
        // step 19 gives n 3, one hit before, so hitNo 2 * 3 + 1 = 7.
        d.hitNo = (step / steps) * hits + before;
    }

    d.loopIndex = static_cast<int32_t> (floorMod (d.hitNo, std::max<int64_t> (1, settings.toner)));
    d.degree = loopValue (s, d.loopIndex, period, snap);

    d.strikes = true;

    if (! takesTurn (teamTurn (snap, s), d.hitNo))
        d.strikes = false;

    // Harda zeroes chaos, so there is no ghost or drop and the velocity spread narrows to its base
    // width.
    const float chaos = snap.harda ? 0.0f : snap.kaos;
    const auto seed = hashKey (snap.seed);
    const auto who = hashKey (s);
    const auto hitKey = hashKey (d.hitNo);
    const auto periodKey = hashKey (period);

    // The salted seeds give the ghost and drop draws different hash values for the same hit.
    d.ghost = chaos * 0.18f > hashUnit (seed ^ 0xA7u, who, hitKey, periodKey);

    // The first hit of the turned pattern is never dropped.
    if (n != floorMod (rotation, steps) && chaos * 0.28f > hashUnit (seed ^ 0x51u, who, hitKey, periodKey))
        d.strikes = false;

    // The spread is 0.12 wide without chaos and 0.42 at full chaos; at chaos 0, n 0 and a hash of
    // 0.75 it is 0.03, and 1.03 clamps to 1.
    const float spread = (hashUnit (seed, who, hitKey, 99u) - 0.5f) * (chaos * 0.3f + 0.12f);
    d.velocity = std::clamp (spread + (n == 0 ? 1.0f : 0.82f), 0.45f, 1.0f);
    return d;
}
