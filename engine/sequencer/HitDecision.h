#pragma once

#include "engine/params/ParamSnapshot.h"

#include <cstdint>

// Where the rings are and what they play, as pure functions of a snapshot and
// a song position. The engine's sequencer, the MIDI export and the ring display
// all call these, so the three can never disagree about a step or a hit.
//
// Typical use, per smith s at song position ppq (quarter notes):
//
//     const auto where = locateStep (snap, ppq, stepBeats (snap, s, doubleSpeed));
//     const auto hit = decideHit (snap, s, where.step, where.period);
//     if (snap.smiths[s].on && hit.strikes) ...

// Step length in quarter notes of a "takt" choice (clamped to 0..3):
// "1/8" 0.5, "1/16" 0.25, "1/16T" 1/6, "1/32" 0.125.
double rateBeats (int32_t takt) noexcept;

// Step length in quarter notes of one smith (clamped to 0..3), halved while
// the double-speed gesture is held.
double stepBeats (const ParamSnapshot& snap, int32_t smith, bool doubleSpeed) noexcept;

// Smiths of one team ("lag" other than 0) take turns by hit number, each
// counting its own hits: of a team of `size` smiths that are on, the one of
// `rank` (counted from the lowest smith index) strikes the hits whose number
// mod size is its rank. Smiths that are off neither count nor take a turn;
// a smith without a team is a team of one.
struct TeamTurn
{
    int64_t size = 1;
    int64_t rank = 0;
};

TeamTurn teamTurn (const ParamSnapshot& snap, int32_t smith) noexcept;
bool takesTurn (const TeamTurn& turn, int64_t hitNo) noexcept;

struct StepLocation
{
    int64_t step = 0;         // step index inside the period (from the song start when "ettan" is off)
    int64_t period = 0;       // "ettan" period index; with "ettan" off a 16-quarter-note cycle, used as a hash key
    double periodStart = 0.0; // song position of the period's first step (0 when "ettan" is off)
    double fraction = 0.0;    // how far into the step the position lies, in steps (about -1e-6 up to 1)
    int64_t globalStep = 0;   // whole steps since the song start
    bool onBarLine = false;   // the step's nominal start is on a bar line (every four quarter notes)
};

// What locating a step needs that depends only on the snapshot and the step
// length: worked out once per block rather than once per sample.
struct StepGrid
{
    double stepBeats = 0.0;      // quarter notes per step; not positive or not finite = unusable
    int64_t stepsPerBar = 1;     // whole steps in four quarter notes
    int64_t stepsPerPeriod = 1;  // whole steps in an "ettan" period, or in 16 quarter notes when it is off
    double periodLength = 0.0;   // quarter notes per "ettan" period; 0 when "ettan" is off
};

StepGrid makeStepGrid (const ParamSnapshot& snap, double stepBeats) noexcept;

// Both the period and the step come from one whole-step count taken with a
// tolerance of 1e-6 step, so a step starts on exactly one sample and the
// period turns over on the same sample as the step, never one sample apart.
// A position or step length that is not finite gives the location of step 0.
StepLocation locateStep (const StepGrid& grid, double ppq) noexcept;
StepLocation locateStep (const ParamSnapshot& snap, double ppq, double stepBeats) noexcept;

struct HitDecision
{
    int64_t ringPosition = 0; // step mod steps, 0..steps-1
    bool isHit = false;       // the (rotated) euclidean pattern has a hit here
    bool strikes = false;     // a hit that survives its group and the chaos drop
    int64_t hitNo = 0;        // running hit number (0 for steps at or before 0)
    int32_t loopIndex = 0;    // hitNo mod the note count
    int32_t degree = 0;       // scale degree of the loop note
    bool ghost = false;       // chaos plays it an octave up
    float velocity = 0.0f;    // 0.45..1
};

// The hit decision of one smith at one step of one period: euclidean test,
// hit number, loop note, group turn, chaos drop and ghost, velocity. The
// fields after isHit are only meaningful when isHit is true.
// It does not look at the smith's own "on" flag, at how late the step is seen
// or at held gesture keys: those belong to the caller.
HitDecision decideHit (const ParamSnapshot& snap, int32_t smith, int64_t step, int64_t period) noexcept;
