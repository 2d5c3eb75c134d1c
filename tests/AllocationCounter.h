#pragma once

#include <cstdint>

// Counts calls of the global operator new made on the constructing thread
// while the counter is alive. Counters may nest; each sees its own count.
struct AllocationCounter
{
    AllocationCounter();
    ~AllocationCounter();
    int64_t count() const;

private:
    int64_t startCount = 0;
    AllocationCounter* previous = nullptr;
};
