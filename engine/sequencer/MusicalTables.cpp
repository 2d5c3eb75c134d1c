/*
 * Holds the fixed scale and chord interval lists and returns them by choice index. Clamping the
 * index means any out-of-range value gives the first or last list instead of reading outside the
 * array.
 */
#include "engine/sequencer/MusicalTables.h"

#include <algorithm>

namespace
{
constexpr int32_t moll[] { 0, 2, 3, 5, 7, 8, 10 };
constexpr int32_t frygisk[] { 0, 1, 3, 5, 7, 8, 10 };
constexpr int32_t dorisk[] { 0, 2, 3, 5, 7, 9, 10 };
constexpr int32_t mollPenta[] { 0, 3, 5, 7, 10 };
constexpr int32_t harmoniskMoll[] { 0, 2, 3, 5, 7, 8, 11 };
constexpr int32_t kvinter[] { 0, 7 };
constexpr int32_t oktaver[] { 0 };
constexpr int32_t dur[] { 0, 2, 4, 5, 7, 9, 11 };
constexpr int32_t kromatisk[] { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11 };

// Indexed by the skala value; pickDegree looks for the interval 7 here, which kvinter has at index
// 1 and oktaver lacks.
constexpr std::array<IntervalList, 9> scales { moll, frygisk, dorisk, mollPenta, harmoniskMoll,
                                               kvinter, oktaver, dur, kromatisk };

constexpr int32_t moll7[] { 0, 3, 7, 10 };
constexpr int32_t moll9[] { 0, 3, 7, 10, 14 };
constexpr int32_t dubstab[] { 0, 7, 10, 15 };
constexpr int32_t kvart[] { 0, 5, 10, 15 };
constexpr int32_t sus[] { 0, 5, 7, 12 };
constexpr int32_t kvint[] { 0, 7, 12, 19 };
constexpr int32_t dur7[] { 0, 4, 7, 11 };
constexpr int32_t moll11[] { 0, 3, 10, 14, 17 };

// Chord offsets may go past 12, reaching into the next octave and beyond.
constexpr std::array<IntervalList, 8> chords { moll7, moll9, dubstab, kvart, sus, kvint, dur7, moll11 };
} // namespace

IntervalList scaleIntervals (int32_t index) noexcept
{
    return scales[(size_t) std::clamp (index, 0, (int32_t) scales.size() - 1)];
}

IntervalList chordIntervals (int32_t index) noexcept
{
    return chords[(size_t) std::clamp (index, 0, (int32_t) chords.size() - 1)];
}
