#pragma once

#include <array>
#include <juce_core/juce_core.h>

// Parameter IDs in the order the layout creates them. Everything that walks
// all 93 parameters (layout, snapshot, presets, state) walks these lists, so
// the order can only be stated once.

inline constexpr int numSmiths = 4;
inline constexpr int numSmithParams = 18;
inline constexpr int numGlobalParams = 21;
inline constexpr int numParams = numSmiths * numSmithParams + numGlobalParams;

inline constexpr std::array<const char*, numSmithParams> smithParamSuffixes {
    "on", "steg", "slag", "vrid", "takt", "mat", "ham", "toner", "omf",
    "okt", "klang", "ljus", "studs", "kedja", "lag", "glid", "pan", "niva"
};

inline constexpr std::array<const char*, numGlobalParams> globalParamIds {
    "skala", "grund", "ackord", "ettan", "keys", "spel", "seed", "dejavu", "kaos",
    "harda", "sympati", "gnistor", "hardning", "rost", "sub", "hammare", "glod",
    "eko", "ekotid", "rum", "volym"
};

// "r" + smith number + "_" + suffix. The index is not checked: an index
// outside 0..3 names no parameter.
juce::String smithParamId (int smith, const juce::String& suffix);

// The ID of parameter number `index` (0..92) in layout order.
juce::String paramIdAt (int index);
