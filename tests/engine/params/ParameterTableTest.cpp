/*
 * Checks the static parameter tables that drive the snapshot reader and the preset code. Each
 * row's reading, kind, range, defaults, value text and preset target must fit one another and fit
 * the type of the field the row writes. The tests also check that no two rows share a field, that
 * the hits row comes after the steps row it is clamped to, and which globals presets keep or
 * switch off.
 */
#include "engine/params/ParameterTable.h"

#include <gtest/gtest.h>
#include <map>
#include <string>

namespace
{
// The snapshot reader and applyPreset take each row's fields as the types
// its reading and kind need without checking; a row whose field has another
// type would stop at an empty variant on the audio thread.
template <typename Record, typename Preset, typename Row>
void expectConsistent (const Row& row)
{
    SCOPED_TRACE (row.id);
    // row.field is a variant of member pointers, and the alternative it holds gives the field's
    // type.
    const bool isFlag = std::holds_alternative<bool Record::*> (row.field);
    const bool isInteger = std::holds_alternative<int32_t Record::*> (row.field);
    const bool isFloat = std::holds_alternative<float Record::*> (row.field);

    // Each reading maps to one field type: flags to bool, whole and index readings to int32_t,
    // real and decibel readings to float.
    switch (row.reading)
    {
        case Reading::flag: EXPECT_TRUE (isFlag); break;
        case Reading::whole:
        case Reading::wholeInRange:
        case Reading::hitsOfSteps:
        case Reading::index:
        case Reading::indexInRange:
        case Reading::barsOfPeriod: EXPECT_TRUE (isInteger); break;
        case Reading::real:
        case Reading::gainOfDecibels: EXPECT_TRUE (isFloat); break;
    }

    switch (row.kind)
    {
        case ParamKind::boolean:
            EXPECT_EQ (row.reading, Reading::flag);
            EXPECT_FLOAT_EQ (row.min, 0.0f);
            EXPECT_FLOAT_EQ (row.max, 1.0f);
            break;
        case ParamKind::integer:
            EXPECT_TRUE (row.reading == Reading::whole || row.reading == Reading::wholeInRange
                         || row.reading == Reading::hitsOfSteps);
            break;
        case ParamKind::choice:
            // Choices are indices: truncated, and the clamps use the table's
            // range, which must then be the list's.
            EXPECT_TRUE (row.reading == Reading::index || row.reading == Reading::indexInRange
                         || row.reading == Reading::barsOfPeriod);
            EXPECT_FLOAT_EQ (row.min, 0.0f);
            // A choice row with no list is the smith selector, whose range is 0 to numSmiths - 1;
            // otherwise a five-entry list needs max 4.
            EXPECT_FLOAT_EQ (row.max, (float) ((row.choices != nullptr ? row.choices().size() : numSmiths) - 1));
            break;
        case ParamKind::real:
            EXPECT_TRUE (row.reading == Reading::real || row.reading == Reading::gainOfDecibels);
            // Real rows must have a value-text function, and the check after the switch forbids
            // one on every other kind.
            EXPECT_NE (row.valueText, nullptr);
            break;
    }
    if (row.kind != ParamKind::real)
    {
        EXPECT_EQ (row.valueText, nullptr);
    }

    // KeptByPresets and OffInPresets rows have no preset field, so only the remaining rows are
    // type-checked.
    const bool stored =
        ! std::holds_alternative<KeptByPresets> (row.preset) && ! std::holds_alternative<OffInPresets> (row.preset);
    if (stored)
    {
        const bool presetFlag = std::holds_alternative<bool Preset::*> (row.preset);
        const bool presetFloat = std::holds_alternative<float Preset::*> (row.preset);
        // A preset field is bool exactly for boolean rows and float exactly for real rows, and
        // neither for integer or choice rows.
        EXPECT_EQ (presetFlag, row.kind == ParamKind::boolean);
        EXPECT_EQ (presetFloat, row.kind == ParamKind::real);
    }
    if (row.kind != ParamKind::choice)
    {
        EXPECT_EQ (row.choices, nullptr);
    }

    // Every default the row holds must lie inside min..max.
    for (const auto def : row.defaults)
    {
        EXPECT_GE (def, row.min);
        EXPECT_LE (def, row.max);
    }
}
} // namespace

TEST (ParameterTable, EveryRowReadsIntoAFieldOfItsType)
{
    for (const auto& row : smithParams)
        expectConsistent<SmithSettings, SmithPreset> (row);
    for (const auto& row : globalParams)
        expectConsistent<ParamSnapshot, FactoryPreset> (row);
}

TEST (ParameterTable, EveryRowHasItsOwnSnapshotField)
{
    // Two rows writing one field would leave another field at its fresh value.
    const auto distinct = [] (const auto& rows) {
        // Compares each row with every later one; two variants are equal only when they hold the
        // same alternative with the same member pointer.
        for (size_t a = 0; a < rows.size(); ++a)
            for (size_t b = a + 1; b < rows.size(); ++b)
                EXPECT_FALSE (rows[a].field == rows[b].field) << rows[a].id << " and " << rows[b].id;
    };
    distinct (smithParams);
    distinct (globalParams);
}

TEST (ParameterTable, HitsAreReadAfterTheStepsTheyAreClampedTo)
{
    // Both start at size(), meaning not found, so the assertion below catches a missing hits row.
    size_t steps = smithParams.size(), hits = smithParams.size();
    for (size_t i = 0; i < smithParams.size(); ++i)
    {
        if (smithParams[i].field == FieldOf<SmithSettings> (&SmithSettings::steg))
            steps = i;
        if (smithParams[i].reading == Reading::hitsOfSteps)
            hits = i;
    }
    ASSERT_LT (hits, smithParams.size());
    // Steps must be read first, since hits are clamped against the step count that has already
    // been clamped.
    EXPECT_LT (steps, hits);
    // The steps themselves are clamped into their own range.
    EXPECT_EQ (smithParams[steps].reading, Reading::wholeInRange);
    for (const auto& row : globalParams)
        EXPECT_NE (row.reading, Reading::hitsOfSteps) << row.id;
}

TEST (ParameterTable, PresetsStoreEverySmithValueAndLeaveOnlyTheirOwnGlobalsAlone)
{
    for (const auto& row : smithParams)
        EXPECT_FALSE (std::holds_alternative<KeptByPresets> (row.preset)
                      || std::holds_alternative<OffInPresets> (row.preset))
            << row.id;

    // Globals that presets leave alone (kept) or force off; every other global is stored.
    const std::map<std::string, std::string> special {
        { "keys", "kept" }, { "spel", "kept" }, { "volym", "kept" }, { "harda", "off" }
    };
    for (const auto& row : globalParams)
    {
        const auto it = special.find (row.id);
        const auto expected = it == special.end() ? std::string ("stored") : it->second;
        const auto actual = std::holds_alternative<KeptByPresets> (row.preset)  ? "kept"
                            : std::holds_alternative<OffInPresets> (row.preset) ? "off"
                                                                                : "stored";
        EXPECT_EQ (actual, expected) << row.id;
    }
}
