/*
 * Replaces every global operator new and delete with malloc-based versions that count allocations
 * per thread while at least one AllocationCounter on that thread is alive. A counter raises the
 * thread's active count and snapshots the running total; count() subtracts that snapshot, so each
 * of several nested counters reports what was allocated since its own construction.
 */
#include "AllocationCounter.h"

#include <cstdlib>
#include <new>

// Replaces the global allocation functions with malloc/free so that the
// sanitizers' own bookkeeping (which intercepts malloc) keeps working.

namespace
{
thread_local int64_t allocations = 0;
thread_local int activeCounters = 0;

void* allocate (std::size_t size)
{
    if (activeCounters > 0)
        ++allocations;
    // A zero-byte request still gets a non-null block by asking malloc for one byte.
    if (void* p = std::malloc (size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}

void* allocateAligned (std::size_t size, std::align_val_t alignment)
{
    if (activeCounters > 0)
        ++allocations;
    const auto a = static_cast<std::size_t> (alignment);
    // aligned_alloc wants a size that is a multiple of the alignment: 40 bytes at alignment 32
    // rounds to 64, and 0 becomes 32.
    const auto rounded = ((size == 0 ? 1 : size) + a - 1) / a * a;
    if (void* p = std::aligned_alloc (a, rounded))
        return p;
    throw std::bad_alloc();
}
} // namespace

AllocationCounter::AllocationCounter()
{
    ++activeCounters;
    startCount = allocations;
}

AllocationCounter::~AllocationCounter()
{
    --activeCounters;
}

int64_t AllocationCounter::count() const
{
    return allocations - startCount;
}

void* operator new (std::size_t size) { return allocate (size); }
void* operator new[] (std::size_t size) { return allocate (size); }
void* operator new (std::size_t size, const std::nothrow_t&) noexcept
{
    // The nothrow forms still count, and turn a failed allocation into a null pointer.
    try { return allocate (size); } catch (...) { return nullptr; }
}
void* operator new[] (std::size_t size, const std::nothrow_t&) noexcept
{
    try { return allocate (size); } catch (...) { return nullptr; }
}
void* operator new (std::size_t size, std::align_val_t a) { return allocateAligned (size, a); }
void* operator new[] (std::size_t size, std::align_val_t a) { return allocateAligned (size, a); }

// Blocks from malloc and from aligned_alloc are both released by free, so every delete form ends
// there.
void operator delete (void* p) noexcept { std::free (p); }
void operator delete[] (void* p) noexcept { std::free (p); }
void operator delete (void* p, std::size_t) noexcept { std::free (p); }
void operator delete[] (void* p, std::size_t) noexcept { std::free (p); }
void operator delete (void* p, const std::nothrow_t&) noexcept { std::free (p); }
void operator delete[] (void* p, const std::nothrow_t&) noexcept { std::free (p); }
void operator delete (void* p, std::align_val_t) noexcept { std::free (p); }
void operator delete[] (void* p, std::align_val_t) noexcept { std::free (p); }
void operator delete (void* p, std::size_t, std::align_val_t) noexcept { std::free (p); }
void operator delete[] (void* p, std::size_t, std::align_val_t) noexcept { std::free (p); }
