/*
 * Checks the processor's 93 host-visible parameters against a golden table that the test builds
 * itself: IDs, names, kinds, ranges, defaults, choice lists and value texts. goldenRows expands an
 * 18-row per-smith table four times and then appends the 21 globals. The fixture exposes the
 * processor's parameter array by host index and also a lookup by ID. One test also checks that a
 * hit count of 16 is kept in the raw value whatever the step count.
 */
#include "engine/BraxelProcessor.h"
#include "engine/params/ChoiceLists.h"
#include "engine/params/ParameterIds.h"

#include <gtest/gtest.h>
#include <thread>

namespace
{
// The JUCE parameter class each row expects; the switch in the golden-table test checks it with
// dynamic_cast.
enum class Kind { boolean, integer, choice, real };

struct ParamRow
{
    // Host index: smith n's parameter p sits at n * 18 + p, and the globals take 72 to 92.
    int index;
    const char* id;
    const char* name; // UTF-8
    Kind kind;
    // Plain, unnormalised range ends and default; the default is compared after convertFrom0to1.
    float min, max, def;
    // Number of choices, zero for every other kind.
    int numChoices;
};

// A golden table of the layout: every parameter's ID, name, kind, range and
// default as a host sees them. Smith rows are generated from the per-smith
// table so that all 93 are covered.
std::vector<ParamRow> goldenRows()
{
    // Per-smith template row; defs holds one default per smith, indexed by smith number.
    struct SmithRow { const char* suffix; const char* title; Kind kind; float min, max; float defs[4]; int choices; };
    const SmithRow smith[] {
        { "on", "Pa", Kind::boolean, 0, 1, { 1, 1, 1, 0 }, 0 },
        { "steg", "Steg", Kind::integer, 1, 16, { 16, 7, 16, 5 }, 0 },
        { "slag", "Slag", Kind::integer, 0, 16, { 5, 3, 3, 2 }, 0 },
        { "vrid", "Vrid", Kind::integer, 0, 15, { 0, 0, 0, 0 }, 0 },
        { "takt", "Takt", Kind::choice, 0, 3, { 1, 1, 1, 1 }, 4 },
        { "mat", "Material", Kind::choice, 0, 5, { 3, 0, 5, 2 }, 6 },
        { "ham", "Hammare", Kind::choice, 0, 3, { 1, 0, 2, 0 }, 4 },
        { "toner", "Toner", Kind::integer, 1, 16, { 3, 5, 6, 7 }, 0 },
        { "omf", "Omfang", Kind::integer, 1, 14, { 3, 6, 6, 6 }, 0 },
        { "okt", "Oktav", Kind::integer, -2, 2, { 0, 0, 0, 1 }, 0 },
        { "klang", "Klang", Kind::real, 0, 1, { 0.35f, 0.55f, 0.55f, 0.55f }, 0 },
        { "ljus", "Ljus", Kind::real, 0, 1, { 0.3f, 0.6f, 0.6f, 0.6f }, 0 },
        { "studs", "Studs", Kind::real, 0, 1, { 0, 0, 0, 0 }, 0 },
        { "kedja", "Kedja", Kind::real, 0, 1, { 0, 0, 0, 0 }, 0 },
        { "lag", "Lag", Kind::choice, 0, 2, { 0, 0, 0, 0 }, 3 },
        { "glid", "Glid", Kind::real, 0, 1, { 0, 0, 0, 0 }, 0 },
        { "pan", "Pan", Kind::real, -1, 1, { 0, -0.3f, 0.15f, 0.35f }, 0 },
        { "niva", "Niva", Kind::real, 0, 1, { 0.75f, 0.75f, 0.75f, 0.75f }, 0 },
    };
    std::vector<ParamRow> rows;
    // Static so the id and name pointers stored in the rows stay valid after this function
    // returns; reserving 200 keeps one call's 144 pushes from reallocating and moving earlier
    // strings.
    static std::vector<std::string> texts; // keeps the generated strings alive
    texts.reserve (200);
    // Example: n = 1, p = 1 gives index 19, ID r2_steg, name Smed 2 Steg and default 7.
    for (int n = 0; n < 4; ++n)
        for (int p = 0; p < 18; ++p)
        {
            const auto& r = smith[p];
            texts.push_back ("r" + std::to_string (n + 1) + "_" + r.suffix);
            // Taken right after the ID is pushed and before the name is, so it points at the ID
            // string.
            const char* id = texts.back().c_str();
            texts.push_back ("Smed " + std::to_string (n + 1) + " " + r.title);
            rows.push_back ({ n * 18 + p, id, texts.back().c_str(), r.kind, r.min, r.max, r.defs[n], r.choices });
        }
    // The globals follow the 72 smith rows, with indices 72 to 92.
    const ParamRow globals[] {
        { 72, "skala", "Skala", Kind::choice, 0, 8, 0, 9 },
        { 73, "grund", "Grundton", Kind::choice, 0, 11, 5, 12 },
        { 74, "ackord", "Ackord", Kind::choice, 0, 7, 0, 8 },
        { 75, "ettan", "Ettan", Kind::choice, 0, 4, 3, 5 },
        { 76, "keys", "Klaviatur", Kind::choice, 0, 2, 0, 3 },
        { 77, "spel", "Spela med", Kind::choice, 0, 3, 1, 4 },
        { 78, "seed", "Slinga", Kind::integer, 0, 9999, 2026, 0 },
        { 79, "dejavu", "Deja vu", Kind::real, 0, 1, 0.8f, 0 },
        { 80, "kaos", "Kaos", Kind::real, 0, 1, 0.2f, 0 },
        { 81, "harda", "Harda", Kind::boolean, 0, 1, 0, 0 },
        { 82, "sympati", "Sympati", Kind::real, 0, 1, 0.25f, 0 },
        { 83, "gnistor", "Gnistor", Kind::real, 0, 1, 0.2f, 0 },
        { 84, "hardning", "Hardning", Kind::real, 0, 1, 0, 0 },
        { 85, "rost", "Rost", Kind::real, 0, 1, 0, 0 },
        { 86, "sub", "Sub", Kind::real, 0, 1, 0, 0 },
        { 87, "hammare", "Hammare", Kind::real, 0, 1, 0.5f, 0 },
        { 88, "glod", "Glod", Kind::real, 0, 1, 0.5f, 0 },
        { 89, "eko", "Eko", Kind::real, 0, 1, 0.2f, 0 },
        { 90, "ekotid", "Ekotid", Kind::choice, 0, 4, 1, 5 },
        { 91, "rum", "Rum", Kind::real, 0, 1, 0.2f, 0 },
        { 92, "volym", "Volym", Kind::real, -30, 6, -3.0f, 0 },
    };
    rows.insert (rows.end(), std::begin (globals), std::end (globals));
    return rows;
}

class ParameterLayout : public ::testing::Test
{
protected:
    BraxelProcessor processor;
    // Bound only after processor has been built, since members initialise in declaration order.
    const juce::Array<juce::AudioProcessorParameter*>& params = processor.getParameters();

    juce::RangedAudioParameter& param (const char* id)
    {
        // Dereferenced without a check, so id must name a parameter in the tree.
        return *processor.parameters.getParameter (id);
    }
};

TEST_F (ParameterLayout, EveryParameterMatchesTheGoldenTable)
{
    const auto rows = goldenRows();
    // Both sizes are asserted first so that the processor and the table are known to cover the
    // same 93 parameters.
    ASSERT_EQ (params.size(), 93);
    ASSERT_EQ (rows.size(), 93u);

    for (const auto& row : rows)
    {
        // Looked up by host index, not by ID, so the order the host sees is checked as well.
        auto* p = dynamic_cast<juce::RangedAudioParameter*> (params[row.index]);
        ASSERT_NE (p, nullptr) << row.index;
        SCOPED_TRACE (row.id);
        EXPECT_EQ (p->getParameterID(), juce::String (row.id));
        EXPECT_EQ (p->getName (100), juce::String::fromUTF8 (row.name));
        EXPECT_EQ (p->getVersionHint(), 1);
        EXPECT_TRUE (p->isAutomatable());
        EXPECT_FALSE (p->isMetaParameter());
        EXPECT_TRUE (p->getLabel().isEmpty());
        // paramIdAt must map each index to the same ID as the processor's array.
        EXPECT_EQ (paramIdAt (row.index), juce::String (row.id));

        const auto& range = p->getNormalisableRange();
        EXPECT_FLOAT_EQ (range.start, row.min);
        EXPECT_FLOAT_EQ (range.end, row.max);

        // The default as a host sees it. Pan's default goes through JUCE's
        // normalisation, which cannot hold every decimal exactly.
        EXPECT_NEAR (p->convertFrom0to1 (p->getDefaultValue()), row.def, 1e-6f);

        switch (row.kind)
        {
            case Kind::boolean: EXPECT_NE (dynamic_cast<juce::AudioParameterBool*> (p), nullptr); break;
            case Kind::integer: EXPECT_NE (dynamic_cast<juce::AudioParameterInt*> (p), nullptr); break;
            // Real parameters are continuous and linear, with no snapping interval and no skew.
            case Kind::real:
                ASSERT_NE (dynamic_cast<juce::AudioParameterFloat*> (p), nullptr);
                EXPECT_FLOAT_EQ (range.interval, 0.0f);
                EXPECT_FLOAT_EQ (range.skew, 1.0f);
                break;
            case Kind::choice:
            {
                auto* c = dynamic_cast<juce::AudioParameterChoice*> (p);
                ASSERT_NE (c, nullptr);
                // Only the count is checked here; the contents are checked in
                // ChoiceParametersUseTheSharedLists.
                EXPECT_EQ (c->choices.size(), row.numChoices);
                break;
            }
        }
    }
}

TEST_F (ParameterLayout, ChoiceParametersUseTheSharedLists)
{
    // Each choice parameter must hold the same entries as its shared list function; StringArray
    // equality compares contents, not addresses.
    const std::pair<const char*, const juce::StringArray*> lists[] {
        { "r1_takt", &rateNames() }, { "r2_mat", &materialNames() }, { "r3_ham", &hammerNames() },
        { "r4_lag", &teamNames() },  { "skala", &scaleNames() },     { "grund", &rootNames() },
        { "ackord", &chordNames() }, { "ettan", &ettanNames() },     { "keys", &keyModeNames() },
        { "ekotid", &echoTimeNames() },
    };
    for (const auto& [id, list] : lists)
        EXPECT_EQ (dynamic_cast<juce::AudioParameterChoice&> (param (id)).choices, *list) << id;

    // spel has no shared list; its four entries name the smiths.
    EXPECT_EQ (dynamic_cast<juce::AudioParameterChoice&> (param ("spel")).choices,
               (juce::StringArray { "Smed 1", "Smed 2", "Smed 3", "Smed 4" }));
    // The expected names are built from UTF-8 byte escapes through CharPointer_UTF8, so the check
    // matches the non-ASCII entries exactly.
    EXPECT_EQ (materialNames()[0], juce::String (juce::CharPointer_UTF8 ("ST\xc3\x85L")));
    EXPECT_EQ (materialNames()[3], juce::String (juce::CharPointer_UTF8 ("R\xc3\x96R")));
    EXPECT_EQ (hammerNames()[3], juce::String (juce::CharPointer_UTF8 ("B\xc3\x84LG")));
}

TEST_F (ParameterLayout, ValueTextsAreTheParameterTexts)
{
    const struct { const char* id; float raw; const char* text; } cases[] {
        { "r1_takt", 2.0f, "1/16T" }, { "ekotid", 4.0f, "3/16" }, { "r2_pan", -0.3f, "L30" },
        { "hammare", 0.7f, "+40" },   { "volym", -3.0f, "-3.0 dB" }, { "r1_klang", 0.35f, "35%" },
    };
    for (const auto& c : cases)
    {
        auto& p = param (c.id);
        // getText takes a normalised value, so the plain value is converted first; for example,
        // ekotid's plain 4 is the last index of its five-entry list and must read 3/16.
        EXPECT_EQ (p.getText (p.convertTo0to1 (c.raw), 100), juce::String (c.text)) << c.id;
    }
}

// The layout lets slag reach 16 even though r4's default step count is 5; clamping hits to steps
// is left to the snapshot reader.
TEST_F (ParameterLayout, HitsAcceptSixteenWhateverTheSteps)
{
    auto& slag = param ("r4_slag");
    slag.setValueNotifyingHost (slag.convertTo0to1 (16.0f));
    // The raw value holds the plain, unnormalised 16.
    EXPECT_FLOAT_EQ (processor.parameters.getRawParameterValue ("r4_slag")->load(), 16.0f);
}

} // namespace
