#pragma once

#include "engine/params/ChoiceLists.h"
#include "engine/params/ParamSnapshot.h"
#include "engine/params/ValueTexts.h"
#include "engine/state/FactoryPresets.h"

#include <array>
#include <cstdint>
#include <variant>

// Every parameter of the forge in one place. The layout, the snapshot reader
// and applyPreset all walk these two tables, so adding a parameter means
// adding a row here plus its field in ParamSnapshot.h and FactoryPresets.h;
// the order of the rows is the parameter order a host sees, and the golden
// table test pins it.

enum class ParamKind
{
    boolean,
    integer,
    choice,
    real
};

// How the snapshot turns a raw value into its field. A raw value that is not
// finite (or, for whole numbers, absurdly large) keeps the field's fresh value.
enum class Reading
{
    flag,          // above 0.5
    whole,         // nearest whole number, halves away from zero
    wholeInRange,  // whole, then clamped to the parameter's range
    hitsOfSteps,   // whole, then clamped to 0..the smith's clamped steps
    index,         // truncated toward zero, as a choice index is taken
    indexInRange,  // truncated, then clamped to the parameter's range
    barsOfPeriod,  // truncated, clamped, then mapped to bars
    real,          // as it is
    gainOfDecibels // decibels to a linear gain
};

template <typename Record>
using FieldOf = std::variant<bool Record::*, int32_t Record::*, float Record::*>;

// A preset either stores the value, switches the parameter off or leaves it alone.
struct KeptByPresets
{};
struct OffInPresets
{};
template <typename Record>
using PresetFieldOf = std::variant<KeptByPresets, OffInPresets, bool Record::*, int32_t Record::*, float Record::*>;

using ChoiceListFunction = const juce::StringArray& (*) ();
using ValueTextFunction = juce::String (*) (float, int);

// `name` is the host name (after "Smed n " for a smith parameter); `defaults`
// holds one value per smith, or just the first for a global. Choice rows have
// the range 0..items - 1; a choice row without a list names the smiths.
template <typename Record, typename Preset, size_t numDefaults>
struct ParamRow
{
    const char* id;
    const char* name;
    ParamKind kind;
    float min, max;
    std::array<float, numDefaults> defaults;
    ChoiceListFunction choices;
    ValueTextFunction valueText;
    Reading reading;
    FieldOf<Record> field;
    PresetFieldOf<Preset> preset;
};

using SmithParam = ParamRow<SmithSettings, SmithPreset, numSmiths>;
using GlobalParam = ParamRow<ParamSnapshot, FactoryPreset, 1>;

// clang-format off
inline constexpr std::array smithParams {
    //         suffix   title       kind                min   max  defaults, smiths 1 to 4         choices        value text    snapshot reading and field                     preset field
    SmithParam { "on",    "Pa",       ParamKind::boolean,  0,    1,  { 1, 1, 1, 0 },                 nullptr,       nullptr,      Reading::flag,         &SmithSettings::on,    &SmithPreset::on },
    SmithParam { "steg",  "Steg",     ParamKind::integer,  1,   16,  { 16, 7, 16, 5 },               nullptr,       nullptr,      Reading::wholeInRange, &SmithSettings::steg,  &SmithPreset::steg },
    SmithParam { "slag",  "Slag",     ParamKind::integer,  0,   16,  { 5, 3, 3, 2 },                 nullptr,       nullptr,      Reading::hitsOfSteps,  &SmithSettings::slag,  &SmithPreset::slag },
    SmithParam { "vrid",  "Vrid",     ParamKind::integer,  0,   15,  { 0, 0, 0, 0 },                 nullptr,       nullptr,      Reading::whole,        &SmithSettings::vrid,  &SmithPreset::vrid },
    SmithParam { "takt",  "Takt",     ParamKind::choice,   0,    3,  { 1, 1, 1, 1 },                 rateNames,     nullptr,      Reading::index,        &SmithSettings::takt,  &SmithPreset::takt },
    SmithParam { "mat",   "Material", ParamKind::choice,   0,    5,  { 3, 0, 5, 2 },                 materialNames, nullptr,      Reading::indexInRange, &SmithSettings::mat,   &SmithPreset::mat },
    SmithParam { "ham",   "Hammare",  ParamKind::choice,   0,    3,  { 1, 0, 2, 0 },                 hammerNames,   nullptr,      Reading::indexInRange, &SmithSettings::ham,   &SmithPreset::ham },
    SmithParam { "toner", "Toner",    ParamKind::integer,  1,   16,  { 3, 5, 6, 7 },                 nullptr,       nullptr,      Reading::whole,        &SmithSettings::toner, &SmithPreset::toner },
    SmithParam { "omf",   "Omfang",   ParamKind::integer,  1,   14,  { 3, 6, 6, 6 },                 nullptr,       nullptr,      Reading::whole,        &SmithSettings::omf,   &SmithPreset::omf },
    SmithParam { "okt",   "Oktav",    ParamKind::integer, -2,    2,  { 0, 0, 0, 1 },                 nullptr,       nullptr,      Reading::whole,        &SmithSettings::okt,   &SmithPreset::okt },
    SmithParam { "klang", "Klang",    ParamKind::real,     0,    1,  { 0.35f, 0.55f, 0.55f, 0.55f }, nullptr,       percentText,  Reading::real,         &SmithSettings::klang, &SmithPreset::klang },
    SmithParam { "ljus",  "Ljus",     ParamKind::real,     0,    1,  { 0.3f, 0.6f, 0.6f, 0.6f },     nullptr,       percentText,  Reading::real,         &SmithSettings::ljus,  &SmithPreset::ljus },
    SmithParam { "studs", "Studs",    ParamKind::real,     0,    1,  { 0, 0, 0, 0 },                 nullptr,       percentText,  Reading::real,         &SmithSettings::studs, &SmithPreset::studs },
    SmithParam { "kedja", "Kedja",    ParamKind::real,     0,    1,  { 0, 0, 0, 0 },                 nullptr,       percentText,  Reading::real,         &SmithSettings::kedja, &SmithPreset::kedja },
    SmithParam { "lag",   "Lag",      ParamKind::choice,   0,    2,  { 0, 0, 0, 0 },                 teamNames,     nullptr,      Reading::index,        &SmithSettings::lag,   &SmithPreset::lag },
    SmithParam { "glid",  "Glid",     ParamKind::real,     0,    1,  { 0, 0, 0, 0 },                 nullptr,       percentText,  Reading::real,         &SmithSettings::glid,  &SmithPreset::glid },
    SmithParam { "pan",   "Pan",      ParamKind::real,    -1,    1,  { 0, -0.3f, 0.15f, 0.35f },     nullptr,       panText,      Reading::real,         &SmithSettings::pan,   &SmithPreset::pan },
    SmithParam { "niva",  "Niva",     ParamKind::real,     0,    1,  { 0.75f, 0.75f, 0.75f, 0.75f }, nullptr,       percentText,  Reading::real,         &SmithSettings::niva,  &SmithPreset::niva },
};

inline constexpr std::array globalParams {
    //          id          name         kind               min     max  default   choices        value text    snapshot reading and field                         preset field
    GlobalParam { "skala",    "Skala",     ParamKind::choice,    0,      8,  { 0 },    scaleNames,    nullptr,      Reading::index,          &ParamSnapshot::skala,     &FactoryPreset::skala },
    GlobalParam { "grund",    "Grundton",  ParamKind::choice,    0,     11,  { 5 },    rootNames,     nullptr,      Reading::index,          &ParamSnapshot::grund,     &FactoryPreset::grund },
    GlobalParam { "ackord",   "Ackord",    ParamKind::choice,    0,      7,  { 0 },    chordNames,    nullptr,      Reading::index,          &ParamSnapshot::ackord,    &FactoryPreset::ackord },
    GlobalParam { "ettan",    "Ettan",     ParamKind::choice,    0,      4,  { 3 },    ettanNames,    nullptr,      Reading::barsOfPeriod,   &ParamSnapshot::ettanBars, &FactoryPreset::ettan },
    GlobalParam { "keys",     "Klaviatur", ParamKind::choice,    0,      2,  { 0 },    keyModeNames,  nullptr,      Reading::index,          &ParamSnapshot::keys,      KeptByPresets {} },
    GlobalParam { "spel",     "Spela med", ParamKind::choice,    0,      3,  { 1 },    nullptr,       nullptr,      Reading::index,          &ParamSnapshot::spel,      KeptByPresets {} },
    GlobalParam { "seed",     "Slinga",    ParamKind::integer,   0,   9999,  { 2026 }, nullptr,       nullptr,      Reading::whole,          &ParamSnapshot::seed,      &FactoryPreset::seed },
    GlobalParam { "dejavu",   "Deja vu",   ParamKind::real,      0,      1,  { 0.8f }, nullptr,       percentText,  Reading::real,           &ParamSnapshot::dejavu,    &FactoryPreset::dejavu },
    GlobalParam { "kaos",     "Kaos",      ParamKind::real,      0,      1,  { 0.2f }, nullptr,       percentText,  Reading::real,           &ParamSnapshot::kaos,      &FactoryPreset::kaos },
    // A preset is heard as stored, so a frozen loop from before must not hold it.
    GlobalParam { "harda",    "Harda",     ParamKind::boolean,   0,      1,  { 0 },    nullptr,       nullptr,      Reading::flag,           &ParamSnapshot::harda,     OffInPresets {} },
    GlobalParam { "sympati",  "Sympati",   ParamKind::real,      0,      1,  { 0.25f },nullptr,       percentText,  Reading::real,           &ParamSnapshot::sympati,   &FactoryPreset::sympati },
    GlobalParam { "gnistor",  "Gnistor",   ParamKind::real,      0,      1,  { 0.2f }, nullptr,       percentText,  Reading::real,           &ParamSnapshot::gnistor,   &FactoryPreset::gnistor },
    GlobalParam { "hardning", "Hardning",  ParamKind::real,      0,      1,  { 0 },    nullptr,       percentText,  Reading::real,           &ParamSnapshot::hardning,  &FactoryPreset::hardning },
    GlobalParam { "rost",     "Rost",      ParamKind::real,      0,      1,  { 0 },    nullptr,       percentText,  Reading::real,           &ParamSnapshot::rost,      &FactoryPreset::rost },
    GlobalParam { "sub",      "Sub",       ParamKind::real,      0,      1,  { 0 },    nullptr,       percentText,  Reading::real,           &ParamSnapshot::sub,       &FactoryPreset::sub },
    GlobalParam { "hammare",  "Hammare",   ParamKind::real,      0,      1,  { 0.5f }, nullptr,       bipolarText,  Reading::real,           &ParamSnapshot::hammare,   &FactoryPreset::hammare },
    GlobalParam { "glod",     "Glod",      ParamKind::real,      0,      1,  { 0.5f }, nullptr,       percentText,  Reading::real,           &ParamSnapshot::glod,      &FactoryPreset::glod },
    GlobalParam { "eko",      "Eko",       ParamKind::real,      0,      1,  { 0.2f }, nullptr,       percentText,  Reading::real,           &ParamSnapshot::eko,       &FactoryPreset::eko },
    GlobalParam { "ekotid",   "Ekotid",    ParamKind::choice,    0,      4,  { 1 },    echoTimeNames, nullptr,      Reading::index,          &ParamSnapshot::ekotid,    &FactoryPreset::ekotid },
    GlobalParam { "rum",      "Rum",       ParamKind::real,      0,      1,  { 0.2f }, nullptr,       percentText,  Reading::real,           &ParamSnapshot::rum,       &FactoryPreset::rum },
    GlobalParam { "volym",    "Volym",     ParamKind::real,    -30,      6,  { -3.0f },nullptr,       decibelText,  Reading::gainOfDecibels, &ParamSnapshot::volymGain, KeptByPresets {} },
};
// clang-format on

inline constexpr int numSmithParams = (int) smithParams.size();
inline constexpr int numGlobalParams = (int) globalParams.size();
inline constexpr int numParams = numSmiths * numSmithParams + numGlobalParams;
