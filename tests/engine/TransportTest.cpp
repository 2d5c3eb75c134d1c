/*
 * Builds a host position report from each row of a table, or leaves it absent, and checks the
 * tempo, beat position and play state that resolveTransport returns. The rows encode these rules:
 * tempo is clamped to the range 20 to 400 and falls back to 128. A NaN or infinite tempo or
 * position counts as absent. The song position 7.5 replaces the host's position whenever the host
 * is stopped or gives none. With no host report at all, the transport counts as playing.
 */
#include "engine/Transport.h"

#include <gtest/gtest.h>
#include <limits>

namespace
{
using Info = juce::AudioPlayHead::PositionInfo;
// Non-finite values that hosts may send, for the rows that expect them to be treated as absent.
constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();

struct TransportCase
{
    const char* what;
    bool hasPosition;
    juce::Optional<double> bpm;
    bool isPlaying;
    juce::Optional<double> ppq;
    double expectedBpm;
    double expectedPpq; // songPosition is 7.5
    bool expectedPlaying;
};

class TransportTable : public ::testing::TestWithParam<TransportCase> {};

TEST_P (TransportTable, ResolvesAsAHostWouldExpect)
{
    const auto& c = GetParam();
    juce::Optional<Info> host;
    if (c.hasPosition)
    {
        Info info;
        info.setBpm (c.bpm);
        info.setIsPlaying (c.isPlaying);
        info.setPpqPosition (c.ppq);
        host = info;
    }
    // The 7.5 passed here is the song position, so a row that expects a position of 7.5 expects
    // the host's own value to be ignored.
    const auto t = resolveTransport (host, 7.5);
    EXPECT_DOUBLE_EQ (t.bpm, c.expectedBpm) << c.what;
    EXPECT_DOUBLE_EQ (t.ppq, c.expectedPpq) << c.what;
    EXPECT_EQ (t.playing, c.expectedPlaying) << c.what;
}

INSTANTIATE_TEST_SUITE_P (
    Hosts, TransportTable,
    ::testing::Values (
        TransportCase { "host playing", true, 140.0, true, 3.25, 140.0, 3.25, true },
        TransportCase { "slow tempo clamps", true, 10.0, true, 3.25, 20.0, 3.25, true },
        TransportCase { "fast tempo clamps", true, 500.0, true, 3.25, 400.0, 3.25, true },
        TransportCase { "stopped host keeps its tempo, position runs on", true, 90.0, false, 99.0, 90.0, 7.5, false },
        TransportCase { "playing without a position", true, 90.0, true, {}, 90.0, 7.5, true },
        // JUCE's standalone player: time only, neither tempo nor play state.
        TransportCase { "standalone player", true, {}, false, {}, 128.0, 7.5, false },
        TransportCase { "no position at all: free running", false, {}, false, {}, 128.0, 7.5, true },
        TransportCase { "NaN tempo counts as absent", true, nan, true, 1.0, 128.0, 1.0, true },
        TransportCase { "infinite tempo counts as absent", true, inf, true, 1.0, 128.0, 1.0, true },
        TransportCase { "NaN position counts as absent", true, 120.0, true, nan, 120.0, 7.5, true },
        TransportCase { "infinite position counts as absent", true, 120.0, true, -inf, 120.0, 7.5, true }));
} // namespace
