/*
 * Checks that scaleIntervals and chordIntervals clamp out-of-range indices to the first or last
 * table entry, read through the returned IntervalList's begin and end; −3 and −1 land on the first
 * entries, 12 and 9 on the last.
 */
#include "engine/sequencer/MusicalTables.h"

#include <gtest/gtest.h>
#include <vector>

namespace
{
std::vector<int32_t> asVector (IntervalList list)
{
    return { list.begin(), list.end() };
}
} // namespace

TEST (MusicalTables, IndicesAreClamped)
{
    EXPECT_EQ (asVector (scaleIntervals (-3)), (std::vector<int32_t> { 0, 2, 3, 5, 7, 8, 10 }));
    EXPECT_EQ (scaleIntervals (12).size(), 12u);
    EXPECT_EQ (asVector (scaleIntervals (6)), (std::vector<int32_t> { 0 }));
    EXPECT_EQ (asVector (chordIntervals (9)), (std::vector<int32_t> { 0, 3, 10, 14, 17 }));
    EXPECT_EQ (asVector (chordIntervals (-1)), (std::vector<int32_t> { 0, 3, 7, 10 }));
}
