#pragma once

#include <cstdint>

// Counts heap allocations made by the constructing thread while it lives.
// The global operator new of the test binary reports to it, so a test can
// prove that a stretch of audio code allocates nothing.
class AllocationCounter
{
public:
    AllocationCounter();
    ~AllocationCounter();
    AllocationCounter (const AllocationCounter&) = delete;
    AllocationCounter& operator= (const AllocationCounter&) = delete;

    int64_t count() const;
};
