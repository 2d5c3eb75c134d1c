#pragma once

#include "engine/params/ParameterTable.h"

#include <array>
#include <juce_core/juce_core.h>

// The parameter IDs in layout order, taken from the parameter table so that
// the order is stated there and nowhere else.

inline constexpr auto smithParamSuffixes = [] {
    std::array<const char*, numSmithParams> suffixes {};
    for (size_t i = 0; i < suffixes.size(); ++i)
        suffixes[i] = smithParams[i].id;
    return suffixes;
}();

inline constexpr auto globalParamIds = [] {
    std::array<const char*, numGlobalParams> ids {};
    for (size_t i = 0; i < ids.size(); ++i)
        ids[i] = globalParams[i].id;
    return ids;
}();

// "r" + smith number + "_" + suffix. The index is not checked: an index
// outside 0..3 names no parameter.
juce::String smithParamId (int smith, const juce::String& suffix);

// The ID of parameter number `index` (0..92) in layout order.
juce::String paramIdAt (int index);
