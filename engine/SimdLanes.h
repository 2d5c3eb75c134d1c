#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <utility>

// Every function below that passes a vector by value is always inlined, so the
// note that doing so without AVX changes the calling convention concerns no
// call that exists. The files that use these helpers pass vectors the same way.
#pragma GCC diagnostic ignored "-Wpsabi"

// Eight floats side by side, and the two builds of the code that works on
// them. Element-wise arithmetic on a vector is the same IEEE operation per lane
// as on a float, and -ffp-contract=off keeps every product and sum separately
// rounded, so the AVX2 build (one register) and the baseline build (two SSE
// registers) give the same bits. The AVX2 target does not enable FMA.
namespace simd
{
inline constexpr size_t width = 8;

using Lanes = std::array<float, width>;
using Vec = float __attribute__ ((vector_size (sizeof (Lanes))));
using Bits = uint32_t __attribute__ ((vector_size (sizeof (Lanes))));

[[gnu::always_inline]] inline Vec load (const float* from) noexcept
{
    Vec v;
    std::memcpy (&v, from, sizeof v);
    return v;
}

[[gnu::always_inline]] inline void store (float* to, Vec v) noexcept
{
    std::memcpy (to, &v, sizeof v);
}

[[gnu::always_inline]] inline Vec load (const Lanes& lanes) noexcept
{
    return load (lanes.data());
}

[[gnu::always_inline]] inline void store (Lanes& lanes, Vec v) noexcept
{
    store (lanes.data(), v);
}

// The bits of |x| per lane: the sign bit cleared, as std::abs does for a float.
[[gnu::always_inline]] inline Bits magnitudeBits (Vec x) noexcept
{
    return (Bits) x & 0x7FFFFFFFu;
}

[[gnu::always_inline]] inline Vec magnitudeOf (Vec x) noexcept
{
    return (Vec) magnitudeBits (x);
}

// Which build of the kernels runs: AVX2 where the CPU has it, chosen once at
// start-up.
enum class Path : uint8_t
{
    baseline,
    avx2
};

bool cpuHasAvx2() noexcept;

namespace detail
{
extern std::atomic<Path> active;
}

inline Path activePath() noexcept
{
    return detail::active.load (std::memory_order_relaxed);
}

// For the tests, which run the same cases on each build: every kernel takes
// `path` from now on. A path this CPU cannot run is refused (false, nothing
// changes).
bool usePath (Path path) noexcept;

namespace detail
{
#if defined(__x86_64__) && defined(__GNUC__)
template <auto kernel, typename... Args>
[[gnu::target ("avx2")]] auto onAvx2 (Args&&... args) noexcept
{
    return kernel (std::forward<Args> (args)...);
}
#endif

template <auto kernel, typename... Args>
auto onBaseline (Args&&... args) noexcept
{
    return kernel (std::forward<Args> (args)...);
}
} // namespace detail

// Calls `kernel` in the build of the active path. The kernel must be always
// inlined, so that each wrapper above gets its own build of it.
template <auto kernel, typename... Args>
[[gnu::always_inline]] inline auto run (Args&&... args) noexcept
{
#if defined(__x86_64__) && defined(__GNUC__)
    if (activePath() == Path::avx2)
        return detail::onAvx2<kernel> (std::forward<Args> (args)...);
#endif
    return detail::onBaseline<kernel> (std::forward<Args> (args)...);
}
} // namespace simd
