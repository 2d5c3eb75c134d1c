#pragma once

#include "engine/params/ParamSnapshot.h"

#include <array>
#include <cstdint>
#include <juce_core/juce_core.h>

// One smith's stored values, in the order applyPreset sets them ("lag" sits
// between "kedja" and "glid", unlike SmithSettings). Raw parameter values:
// choices as zero-based indices, floats in their parameter's own units.
struct SmithPreset
{
    bool on;
    int32_t steg, slag, vrid, takt, mat, ham, toner, omf, okt;
    float klang, ljus, studs, kedja;
    int32_t lag;
    float glid, pan, niva;
};

// A complete setting of the four smiths and the global pattern and sound
// parameters. "harda", "keys", "spel" and "volym" are deliberately absent:
// a preset switches "harda" off and leaves the other three alone.
struct FactoryPreset
{
    const char* category; // UTF-8
    const char* name;     // UTF-8
    std::array<SmithPreset, numSmiths> smiths;
    int32_t skala, grund, ackord, ettan, seed;
    float dejavu, kaos, sympati, gnistor, hardning, rost, sub, hammare, glod, eko;
    int32_t ekotid;
    float rum;
};

inline constexpr int numFactoryPresets = 36;

// The six category texts, in menu order.
const juce::StringArray& presetCategories();

// The 36 presets, six per category in the order of presetCategories(). A
// preset's index here is its identity in the menu, the state and currentPreset.
const std::array<FactoryPreset, numFactoryPresets>& factoryPresets();
