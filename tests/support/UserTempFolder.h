#pragma once

#include "engine/export/TempFolder.h"

// The private folder an export would write into now, or a non-existent File
// when there is no usable one.
inline juce::File userTempFolder()
{
    return TempFolder::open().path();
}
