#pragma once

#include "engine/params/ParamSnapshot.h"

#include <array>
#include <cstdint>
#include <span>

// Semitone offsets above a root. The lists are constant data, so the audio
// thread can read them without any first-use initialisation.
using IntervalList = std::span<const int32_t>;

// Scale by the "skala" choice; the index is clamped to 0..8.
IntervalList scaleIntervals (int32_t index) noexcept;

// Chord by the "ackord" choice; the index is clamped to 0..7.
IntervalList chordIntervals (int32_t index) noexcept;

// MIDI note of degree 0 in octave 0 for each smith, before root, octave shift
// and transposition. Smiths 2 and 4 share a register on purpose.
inline constexpr std::array<int32_t, numSmiths> smithBaseNote { 36, 60, 48, 60 };
