// The bit-exact engine tests on one build of the vector kernels, in the test
// program that is compiled as the release build compiles the engine:
//
//   braxel_dsp_tests [--simd=avx2 | --simd=baseline] [GoogleTest options]
//
// Without --simd the CPU's own choice runs. On a CPU without AVX2,
// --simd=avx2 runs nothing and exits with 77, which CTest reports as skipped.

#include "engine/SimdLanes.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string_view>

namespace
{
constexpr int skipped = 77;
}

int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);

    std::optional<simd::Path> wanted;
    for (int i = 1; i < argc; ++i)
    {
        const std::string_view argument = argv[i];
        if (argument == "--simd=avx2")
            wanted = simd::Path::avx2;
        else if (argument == "--simd=baseline")
            wanted = simd::Path::baseline;
        else
        {
            std::fprintf (stderr, "unknown argument %s (--simd=avx2 or --simd=baseline)\n", argv[i]);
            return 2;
        }
    }

    if (wanted.has_value() && ! simd::usePath (*wanted))
    {
        std::printf ("SKIPPED: this CPU has no AVX2, so the AVX2 build of the vector kernels cannot run here\n");
        return skipped;
    }
    std::printf ("Vector kernels: the %s build\n", simd::activePath() == simd::Path::avx2 ? "AVX2" : "baseline");
    return RUN_ALL_TESTS();
}
