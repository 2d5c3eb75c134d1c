#pragma once

// Constants shared by the voices and the bus effects. The output is bit-exact,
// so each keeps the float value it has always had.

// 2 pi as the nearest float.
inline constexpr float twoPi = 6.2831855f;

// ln 1000: a decay time t in seconds becomes a per-sample factor
// exp (-ln1000 / (t * rate)), which falls by 60 dB in t. Rounded as it was tuned.
inline constexpr float ln1000 = 6.9078f;

// An amount at or below this counts as off: the effect or the behaviour it
// drives is skipped rather than computed at an inaudible level.
inline constexpr float offThreshold = 0.001f;
