#include "support/BusTestSupport.h"
#include "support/ExactFloat.h"

#include <gtest/gtest.h>

namespace
{
std::vector<long> nonZeroIndices (const std::vector<float>& v, size_t from, size_t to)
{
    std::vector<long> found;
    for (size_t i = from; i < std::min (to, v.size()); ++i)
        if (! isZero (v[i]))
            found.push_back ((long) i);
    return found;
}

struct RoomCase
{
    double rate;
    std::array<long, 4> lengths;
};

class RoomReflections : public ::testing::TestWithParam<RoomCase> {};

// Lines 0 and 2 sound on the left, 1 and 3 on the right. Until the first
// reflection has been round a second line, the impulse response holds exactly
// one reflection per line, at the line's length.
TEST_P (RoomReflections, ArriveAtTheLineLengths)
{
    const auto c = GetParam();
    BusEffects fx;
    fx.prepare (c.rate);
    for (size_t k = 0; k < 4; ++k)
        EXPECT_EQ ((long) fx.room.lines[k].size(), c.lengths[k]);

    auto snap = dryBus();
    snap.rum = 1.0f;
    const auto out = runBus (fx, snap, impulse (4000));
    const auto [n0, n1, n2, n3] = c.lengths;

    EXPECT_EQ (nonZeroIndices (out.left, 1, (size_t) (2 * n0)), (std::vector<long> { n0, n2 }));
    EXPECT_EQ (nonZeroIndices (out.right, 1, (size_t) (n0 + n1)), (std::vector<long> { n1, n3 }));
    EXPECT_FLOAT_EQ (out.left[(size_t) n0], 1.0f * 0.45f);
}

INSTANTIATE_TEST_SUITE_P (Room, RoomReflections,
                          ::testing::Values (RoomCase { 48000.0, { 1032, 1328, 1524, 1872 } },
                                             RoomCase { 44100.0, { 948, 1220, 1400, 1719 } }));
} // namespace
