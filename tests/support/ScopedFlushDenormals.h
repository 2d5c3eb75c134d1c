#pragma once

#include <xmmintrin.h>

// Denormals flushed to zero and read as zero (the FTZ and DAZ bits of MXCSR)
// while it lives, as the audio callback runs the engine.
class ScopedFlushDenormals
{
public:
    ScopedFlushDenormals()
        : saved (_mm_getcsr())
    {
        _mm_setcsr (saved | flushBits);
    }
    ~ScopedFlushDenormals() { _mm_setcsr (saved); }
    ScopedFlushDenormals (const ScopedFlushDenormals&) = delete;
    ScopedFlushDenormals& operator= (const ScopedFlushDenormals&) = delete;

private:
    static constexpr unsigned flushBits = 0x8040u;
    unsigned saved;
};
