#include "engine/SimdLanes.h"

namespace
{
bool detectAvx2() noexcept
{
#if defined(__x86_64__) && defined(__GNUC__)
    // This may run before the constructor that fills in what the CPU offers.
    __builtin_cpu_init();
    return __builtin_cpu_supports ("avx2") != 0;
#else
    return false;
#endif
}
} // namespace

// Until this is initialised (only code run from another file's start-up could
// see that), it reads as the baseline build, which every CPU runs.
std::atomic<simd::Path> simd::detail::active { detectAvx2() ? Path::avx2 : Path::baseline };

bool simd::cpuHasAvx2() noexcept
{
    return detectAvx2();
}

bool simd::usePath (Path path) noexcept
{
    if (path == Path::avx2 && ! cpuHasAvx2())
        return false;
    detail::active.store (path, std::memory_order_relaxed);
    return true;
}
