#pragma once

#include <array>
#include <cstdint>

// The forge has four smiths; every per-smith array is this long.
inline constexpr int numSmiths = 4;

// One smith's parameter values, made whole and clamped where a table is
// indexed. Fields follow the parameter IDs; the initialisers are the values of
// a fresh record.
struct SmithSettings
{
    bool on = true;
    int32_t steg = 16;
    int32_t slag = 4;
    int32_t vrid = 0;
    int32_t takt = 1;
    int32_t mat = 0;
    int32_t ham = 0;
    int32_t toner = 4;
    int32_t omf = 5;
    int32_t okt = 0;
    int32_t lag = 0;
    float klang = 0.5f;
    float ljus = 0.5f;
    float studs = 0.0f;
    float kedja = 0.0f;
    float glid = 0.0f;
    float pan = 0.0f;
    float niva = 0.75f;
};

// A plain copy of all 93 parameter values, taken once per block so that the
// engine, the export and the painters never read the live tree while working.
struct ParamSnapshot
{
    std::array<SmithSettings, numSmiths> smiths {};
    int32_t skala = 0;
    int32_t grund = 5;
    int32_t ackord = 0;
    int32_t ettanBars = 4;
    int32_t keys = 0;
    int32_t spel = 1;
    int32_t seed = 2026;
    float dejavu = 0.8f;
    float kaos = 0.2f;
    bool harda = false;
    float sympati = 0.25f;
    float gnistor = 0.2f;
    float hardning = 0.0f;
    float rost = 0.0f;
    float sub = 0.0f;
    float hammare = 0.5f;
    float glod = 0.5f;
    float eko = 0.2f;
    float rum = 0.2f;
    int32_t ekotid = 1;
    float volymGain = 0.7f;
};
