#pragma once

#include "engine/params/ParamSnapshot.h"

#include <cstdint>

// The pattern arithmetic shared by the engine, the MIDI export and the ring
// display. Pure functions; widths and order of operations are part of the
// result, so every caller gets bit-identical answers.

// Hits the ring really uses once the global "hammare" (x) has moved them:
// ((x - 0.5) * 6) * steps / 16 rounded half away from zero, added to the
// hits and clamped to 0..steps.
int32_t adjustedHits (const SmithSettings& smith, float x) noexcept;

// Scale degree (0 or more) of a loop position in a period. "Deja vu" is the
// chance that a position keeps its lasting value in a period; "harda" freezes
// the loop to the lasting values.
int32_t loopValue (int32_t smith, int32_t loopIndex, int64_t period, const ParamSnapshot& snap) noexcept;

// Maps a hash value r in [0, 1) to a scale degree: the root below 0.28, the
// fifth below 0.42 (when the scale has one inside the range), else spread
// over the range.
int32_t pickDegree (const SmithSettings& smith, const ParamSnapshot& snap, float r) noexcept;

// MIDI pitch (a whole number held in a float, not clamped) of a degree for a
// smith, with the keyboard transposition and the chaos octave-up ghost.
float degreeToPitch (int32_t smith, int32_t degree, int32_t transpose, bool octaveUp,
                     const ParamSnapshot& snap) noexcept;
