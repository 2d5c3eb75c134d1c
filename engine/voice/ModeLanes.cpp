/*
 * Zeroes one lane's rows from a start row on; a start at or past maxModes clears nothing.
 */
#include "engine/voice/ModeLanes.h"

void ModeLanes::clearLane (size_t lane, size_t firstRow) noexcept
{
    for (size_t k = std::min (firstRow, maxModes); k < maxModes; ++k)
    {
        auto& row = rows[k];
        row.re[lane] = row.im[lane] = row.rotCos[lane] = row.rotSin[lane] = 0.0f;
        row.drive[lane] = row.gainLeft[lane] = row.gainRight[lane] = 0.0f;
    }
}
