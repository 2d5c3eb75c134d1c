#include "engine/SimdLanes.h"
#include "support/EngineRig.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace
{
// Puts back the path the tests started on.
class PathGuard
{
public:
    PathGuard() = default;
    ~PathGuard() { simd::usePath (saved); }
    PathGuard (const PathGuard&) = delete;
    PathGuard& operator= (const PathGuard&) = delete;

private:
    simd::Path saved = simd::activePath();
};

// Every smith on, striking all 16 of 16 steps at 1/32 with the heaviest
// materials (ACKORD and PLÅT) and the longest hammers (BÄLG and GNISTA),
// bouncing and chaining, every bus stage up, the keyboard playing: every
// voice and every mode row busy.
void worstCase (ParamSnapshot& s)
{
    const int32_t materials[] { 5, 2, 5, 2 };
    const int32_t hammers[] { 3, 2, 2, 3 };
    for (size_t i = 0; i < s.smiths.size(); ++i)
    {
        auto& smith = s.smiths[i];
        smith.on = true;
        smith.steg = 16;
        smith.slag = 16;
        smith.takt = 3;
        smith.mat = materials[i];
        smith.ham = hammers[i];
        smith.klang = smith.ljus = smith.studs = smith.kedja = 1.0f;
    }
    s.ackord = 7; // Moll11
    s.kaos = 0.0f;
    s.sympati = s.gnistor = s.sub = s.glod = s.eko = s.rum = 1.0f;
    s.keys = 1; // SPELA
}

void quenched (ParamSnapshot& s)
{
    worstCase (s);
    s.hardning = 1.0f;
}

void gliding (ParamSnapshot& s)
{
    worstCase (s);
    for (auto& smith : s.smiths)
        smith.glid = 1.0f;
}

void freshSnapshot (ParamSnapshot&) {}

struct RenderCase
{
    const char* name;
    void (*setUp) (ParamSnapshot&);
    double rate, bpm, seconds;
    uint32_t checksum; // of every output sample, both sides, as the render gives them today
};

struct Render
{
    std::vector<float> left, right;
    uint32_t checksum = 2166136261u;
};

// The engine driven as a host drives it, in blocks of 480 (runs of the bus that
// a block does not divide evenly); with the keyboard on, an eight-note chord
// is struck again every half second.
Render render (const RenderCase& c)
{
    EngineRig rig (c.rate, c.bpm);
    rig.snap = ParamSnapshot {};
    c.setUp (rig.snap);

    const auto length = (int64_t) (c.seconds * c.rate);
    std::vector<NoteEvent> events;
    if (rig.snap.keys == 1)
        for (int64_t at = 0; at + 1 < length; at += (int64_t) (0.5 * c.rate))
        {
            for (int32_t n = 0; n < 8; ++n)
                events.push_back (note ((int32_t) at, 60 + n, false));
            for (int32_t n = 0; n < 8; ++n)
                events.push_back (note ((int32_t) at + 1, 60 + n, true, 110.0f / 127.0f));
        }
    rig.render (length, 480, events);

    Render out { rig.left, rig.right };
    for (size_t i = 0; i < out.left.size(); ++i)
        for (const float x : { out.left[i], out.right[i] })
            out.checksum = (out.checksum ^ std::bit_cast<uint32_t> (x)) * 16777619u;
    return out;
}

void PrintTo (const RenderCase& c, std::ostream* out)
{
    *out << c.name;
}

class SimdLanesRender : public testing::TestWithParam<RenderCase>
{};

INSTANTIATE_TEST_SUITE_P (Engine, SimdLanesRender,
                          testing::Values (RenderCase { "freshSnapshot", freshSnapshot, 48000.0, 128.0, 3.0,
                                                        0x44bc10fcu },
                                           RenderCase { "worstCase", worstCase, 44100.0, 400.0, 3.0, 0x28e84417u },
                                           RenderCase { "quenched", quenched, 96000.0, 400.0, 1.5, 0x5fafe546u },
                                           RenderCase { "gliding", gliding, 192000.0, 400.0, 1.0, 0xbf3814a0u }),
                          [] (const auto& testCase) { return std::string (testCase.param.name); });

// The AVX2 build of the vector kernels and the baseline build render the
// engine to the same bits, and those bits are the ones it has always given: a
// change to one build's arithmetic shows as a difference between the two, a
// change to both alike as a checksum that moved.
TEST_P (SimdLanesRender, EveryBuildOfTheKernelsGivesTheSameBits)
{
    const auto& c = GetParam();
    const PathGuard guard;

    ASSERT_TRUE (simd::usePath (simd::Path::baseline));
    const auto baseline = render (c);
    EXPECT_EQ (baseline.checksum, c.checksum) << std::hex << "baseline build gives " << baseline.checksum;

    if (! simd::usePath (simd::Path::avx2))
        GTEST_SKIP() << "this CPU has no AVX2: only the baseline build was checked";
    const auto avx2 = render (c);
    ASSERT_EQ (avx2.left.size(), baseline.left.size());
    for (size_t i = 0; i < baseline.left.size(); ++i)
    {
        ASSERT_EQ (std::bit_cast<uint32_t> (avx2.left[i]), std::bit_cast<uint32_t> (baseline.left[i]))
            << "sample " << i;
        ASSERT_EQ (std::bit_cast<uint32_t> (avx2.right[i]), std::bit_cast<uint32_t> (baseline.right[i]))
            << "sample " << i;
    }
    EXPECT_EQ (avx2.checksum, c.checksum) << std::hex << "AVX2 build gives " << avx2.checksum;
}
} // namespace
