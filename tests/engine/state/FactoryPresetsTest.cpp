/*
 * Checks the factory preset table and BraxelProcessor::applyPreset. storedValue maps a parameter's
 * layout index to the value a preset holds for it, so every parameter can be pushed through the
 * processor's parameter tree and compared, and NotificationLog records the value and gesture
 * notifications a host would see. The tests check that a preset sets each stored parameter exactly
 * and switches harda off while keys, spel and volym stay put, that each change is its own gesture
 * in layout order, that out-of-table indices change nothing, and that values, names, categories
 * and seeds match fixed aggregates.
 */
#include "engine/BraxelProcessor.h"
#include "engine/state/FactoryPresets.h"
#include "engine/params/ParameterIds.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <map>

namespace
{
// The value a preset stores for parameter `index` (layout order); false for
// the three globals a preset leaves alone and for "harda", which it switches off.
bool storedValue (const FactoryPreset& p, int index, float& value)
{
    // Smith fields come first: index / numSmithParams picks the smith and index % numSmithParams
    // the suffix; higher indices are globals, looked up by id. fields.at throws for a suffix with
    // no entry, so any new smith parameter must be added here.
    if (index < numSmiths * numSmithParams)
    {
        const auto& s = p.smiths[(size_t) (index / numSmithParams)];
        const std::map<std::string, float> fields {
            { "on", s.on ? 1.0f : 0.0f }, { "steg", (float) s.steg }, { "slag", (float) s.slag },
            { "vrid", (float) s.vrid }, { "takt", (float) s.takt }, { "mat", (float) s.mat },
            { "ham", (float) s.ham }, { "toner", (float) s.toner }, { "omf", (float) s.omf },
            { "okt", (float) s.okt }, { "klang", s.klang }, { "ljus", s.ljus }, { "studs", s.studs },
            { "kedja", s.kedja }, { "lag", (float) s.lag }, { "glid", s.glid }, { "pan", s.pan },
            { "niva", s.niva },
        };
        value = fields.at (smithParamSuffixes[(size_t) (index % numSmithParams)]);
        return true;
    }
    const std::map<std::string, float> globals {
        { "skala", (float) p.skala }, { "grund", (float) p.grund }, { "ackord", (float) p.ackord },
        { "ettan", (float) p.ettan }, { "seed", (float) p.seed }, { "dejavu", p.dejavu }, { "kaos", p.kaos },
        { "sympati", p.sympati }, { "gnistor", p.gnistor }, { "hardning", p.hardning }, { "rost", p.rost },
        { "sub", p.sub }, { "hammare", p.hammare }, { "glod", p.glod }, { "eko", p.eko },
        { "ekotid", (float) p.ekotid }, { "rum", p.rum },
    };
    const auto it = globals.find (globalParamIds[(size_t) (index - numSmiths * numSmithParams)]);
    if (it == globals.end())
        return false;
    value = it->second;
    return true;
}

// Reads the plain, unnormalised value through the atomic that getRawParameterValue returns.
float raw (BraxelProcessor& p, const juce::String& id) { return p.parameters.getRawParameterValue (id)->load(); }

void setRaw (BraxelProcessor& p, const juce::String& id, float value)
{
    auto* parameter = p.parameters.getParameter (id);
    // Goes through the host path, so listeners are told of the change.
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
}

bool isPan (const juce::String& id) { return id.endsWith ("_pan"); }

// JUCE's normalisation cannot return every pan value exactly (0.1 comes back
// as 0.100000024); everything else must land on the stored value.
void expectLands (float actual, float expected, const juce::String& id, int preset)
{
    if (isPan (id))
        EXPECT_NEAR (actual, expected, 1e-6) << id << " preset " << preset;
    else
        EXPECT_EQ (actual, expected) << id << " preset " << preset;
}

// Records 'b', 'v' and 'e' in call order and the index of every value change, so the gesture
// pattern and the order of changes can both be checked.
struct NotificationLog : juce::AudioProcessorListener
{
    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float) override
    {
        events.push_back ('v');
        changed.push_back (index);
    }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int) override { events.push_back ('b'); }
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int) override { events.push_back ('e'); }

    std::string events;
    std::vector<int> changed;
};

TEST (FactoryPresets, EveryPresetLandsExactlyAndLeavesTheUnstoredParametersAlone)
{
    BraxelProcessor processor;
    const auto& presets = factoryPresets();

    for (int k = 0; k < numFactoryPresets; ++k)
    {
        const auto& preset = presets[(size_t) k];

        // Start every stored parameter at an end of its range the preset does
        // not use, so a parameter the preset forgets to set shows up.
        for (int i = 0; i < numParams; ++i)
        {
            float target = 0.0f;
            if (! storedValue (preset, i, target))
                continue;
            const auto id = paramIdAt (i);
            const auto range = processor.parameters.getParameter (id)->getNormalisableRange();
            // Setting each parameter to the end of its range the target is not at guarantees that
            // applying the preset changes it.
            setRaw (processor, id, juce::exactlyEqual (target, range.start) ? range.end : range.start);
        }
        setRaw (processor, "harda", 1.0f);
        setRaw (processor, "keys", 2.0f);
        setRaw (processor, "spel", 3.0f);
        setRaw (processor, "volym", 4.5f);
        // Read back after normalisation so the later comparison is exact.
        const float volym = raw (processor, "volym"); // 4.5 as the normalisation returns it

        NotificationLog log;
        processor.addListener (&log);
        processor.applyPreset (k);
        processor.removeListener (&log);

        EXPECT_EQ (processor.currentPreset.load(), k);
        for (int i = 0; i < numParams; ++i)
        {
            float expected = 0.0f;
            if (storedValue (preset, i, expected))
                expectLands (raw (processor, paramIdAt (i)), expected, paramIdAt (i), k);
        }
        EXPECT_EQ (raw (processor, "harda"), 0.0f) << k;
        EXPECT_EQ (raw (processor, "keys"), 2.0f) << k;
        EXPECT_EQ (raw (processor, "spel"), 3.0f) << k;
        EXPECT_EQ (raw (processor, "volym"), volym) << k;

        // 90 separate gestures, one change each, smith 1's "on" first and "rum" last.
        std::string expectedEvents;
        // Every stored parameter and harda were moved away from the preset first, so each produces
        // exactly one begin, value, end triple.
        for (int i = 0; i < 90; ++i)
            expectedEvents += "bve";
        EXPECT_EQ (log.events, expectedEvents) << k;
        ASSERT_EQ (log.changed.size(), 90u);
        EXPECT_EQ (processor.getParameters()[log.changed.front()], processor.parameters.getParameter ("r1_on"));
        EXPECT_EQ (processor.getParameters()[log.changed.back()], processor.parameters.getParameter ("rum"));
    }
}

TEST (FactoryPresets, IndexOutsideTheTableChangesNothing)
{
    BraxelProcessor processor;
    processor.applyPreset (7);
    setRaw (processor, "r2_steg", 3.0f);
    setRaw (processor, "harda", 1.0f);

    std::vector<float> before;
    for (int i = 0; i < numParams; ++i)
        before.push_back (raw (processor, paramIdAt (i)));

    // 36 is one past the last preset; the extremes check that the bounds test cannot overflow.
    for (const int index : { -1, 36, 37, INT_MIN, INT_MAX })
    {
        NotificationLog log;
        processor.addListener (&log);
        processor.applyPreset (index);
        processor.removeListener (&log);

        EXPECT_TRUE (log.events.empty()) << index;
        EXPECT_EQ (processor.currentPreset.load(), 7) << index;
        for (int i = 0; i < numParams; ++i)
            EXPECT_EQ (raw (processor, paramIdAt (i)), before[(size_t) i]) << paramIdAt (i) << " index " << index;
    }
}

TEST (FactoryPresets, ConstructionStartsOnTheFirstPresetWithDefaultsElsewhere)
{
    BraxelProcessor processor;
    EXPECT_EQ (processor.currentPreset.load(), 0);
    EXPECT_EQ (raw (processor, "r2_on"), 0.0f);
    EXPECT_EQ (raw (processor, "r2_niva"), 0.7f);
    // 101 is 101 × (0 + 1), the seed rule checked at the end of the last test.
    EXPECT_EQ (raw (processor, "seed"), 101.0f);
    EXPECT_EQ (raw (processor, "harda"), 0.0f);
    EXPECT_EQ (raw (processor, "keys"), 0.0f);
    EXPECT_EQ (raw (processor, "spel"), 1.0f);
    EXPECT_EQ (raw (processor, "volym"), -3.0f);
}

TEST (FactoryPresets, HandEditAfterAPresetKeepsTheCurrentPreset)
{
    BraxelProcessor processor;
    processor.applyPreset (35);
    setRaw (processor, "kaos", 0.9f);
    EXPECT_EQ (processor.currentPreset.load(), 35);
    // The name is compared through fromUTF8 because the table holds UTF-8 bytes.
    EXPECT_EQ (juce::String::fromUTF8 (factoryPresets()[35].name), juce::String::fromUTF8 ("Rost och \xc3\xa4rg"));
}

TEST (FactoryPresets, CategoriesAreSixAndEachHoldsSixConsecutivePresets)
{
    const auto& categories = presetCategories();
    ASSERT_EQ (categories.size(), 6);
    EXPECT_EQ (categories[1], juce::String::fromUTF8 ("BASG\xc3\x85NGAR"));
    for (int k = 0; k < numFactoryPresets; ++k)
        EXPECT_EQ (juce::String::fromUTF8 (factoryPresets()[(size_t) k].category), categories[k / 6]) << k;
}

TEST (FactoryPresets, PatternsAreConsistent)
{
    for (const auto& p : factoryPresets())
        for (const auto& s : p.smiths)
            if (s.on)
            {
                EXPECT_LE (s.slag, s.steg) << p.name;
                // Only smiths that are on are held to slag ≤ steg and vrid < steg.
                EXPECT_LT (s.vrid, s.steg) << p.name;
            }
}

// Aggregates worked out separately from the two published preset tables
// (idle smiths included): per column, the plain sum and the sum weighted by
// position (4 x preset + smith index + 1 for smiths, preset + 1 for globals).
// A mistyped value, a swapped column or two swapped rows changes them.
struct Aggregate
{
    const char* field;
    double sum;
    double weighted;
};

// The weights go up to 4 × 35 + 3 + 1 = 144 for smiths and 36 for globals.
constexpr Aggregate smithAggregates[] {
    { "on", 107.0, 8185.0 },      { "steg", 1946.0, 137237.0 }, { "slag", 450.0, 34326.0 },
    { "vrid", 57.0, 3173.0 },     { "takt", 155.0, 11862.0 },   { "mat", 223.0, 16107.0 },
    { "ham", 82.0, 5993.0 },      { "toner", 539.0, 39978.0 },  { "omf", 664.0, 49555.0 },
    { "okt", 37.0, 2936.0 },      { "klang", 64.0, 4549.3 },    { "ljus", 72.05, 5307.5 },
    { "studs", 6.25, 680.05 },    { "kedja", 6.55, 738.6 },     { "lag", 2.0, 125.0 },
    { "glid", 1.9, 154.8 },       { "pan", 2.25, 86.65 },       { "niva", 88.07, 6209.87 },
};

constexpr Aggregate globalAggregates[] {
    { "skala", 64.0, 1411.0 },     { "grund", 162.0, 2901.0 },     { "ackord", 33.0, 650.0 },
    { "ettan", 110.0, 2024.0 },    { "seed", 67266.0, 1636806.0 }, { "dejavu", 28.15, 488.2 },
    { "kaos", 7.85, 171.15 },      { "sympati", 10.35, 192.55 },   { "gnistor", 8.65, 188.3 },
    { "hardning", 2.3, 56.3 },     { "rost", 3.85, 89.0 },         { "sub", 11.15, 207.05 },
    { "hammare", 19.22, 369.77 },  { "glod", 20.57, 388.82 },      { "eko", 12.65, 223.55 },
    { "ekotid", 49.0, 963.0 },     { "rum", 11.85, 226.15 },
};

TEST (FactoryPresets, TableMatchesPublishedAggregates)
{
    const auto& presets = factoryPresets();
    // Each float is within half an ulp of its decimal; 144 of them stay far below this.
    constexpr double tolerance = 1e-4;

    for (const auto& a : smithAggregates)
    {
        // The suffix's position is the column, and the stored index is smith × numSmithParams +
        // column.
        const auto column = std::find (smithParamSuffixes.begin(), smithParamSuffixes.end(), std::string (a.field));
        ASSERT_NE (column, smithParamSuffixes.end());
        double sum = 0.0, weighted = 0.0;
        for (int k = 0; k < numFactoryPresets; ++k)
            for (int n = 0; n < numSmiths; ++n)
            {
                float v = 0.0f;
                ASSERT_TRUE (storedValue (presets[(size_t) k], n * numSmithParams
                                                                   + (int) (column - smithParamSuffixes.begin()), v));
                sum += v;
                weighted += v * (4 * k + n + 1);
            }
        EXPECT_NEAR (sum, a.sum, tolerance) << a.field;
        // The weighted sums are allowed 100 times the tolerance because each float's error is
        // multiplied by a weight of up to 144.
        EXPECT_NEAR (weighted, a.weighted, tolerance * 100) << a.field;
    }

    for (const auto& a : globalAggregates)
    {
        const auto column = std::find (globalParamIds.begin(), globalParamIds.end(), std::string (a.field));
        ASSERT_NE (column, globalParamIds.end());
        double sum = 0.0, weighted = 0.0;
        for (int k = 0; k < numFactoryPresets; ++k)
        {
            float v = 0.0f;
            ASSERT_TRUE (storedValue (presets[(size_t) k],
                                      numSmiths * numSmithParams + (int) (column - globalParamIds.begin()), v));
            sum += v;
            weighted += v * (k + 1);
        }
        EXPECT_NEAR (sum, a.sum, tolerance) << a.field;
        EXPECT_NEAR (weighted, a.weighted, tolerance * 100) << a.field;
    }

    // Names: UTF-8 byte totals, plain and weighted by index + 1, and total length.
    long bytes = 0, weightedBytes = 0;
    size_t length = 0;
    for (int k = 0; k < numFactoryPresets; ++k)
    {
        const std::string name (presets[(size_t) k].name);
        length += name.size();
        for (const char ch : name)
        {
            // Going through unsigned char makes the UTF-8 lead and continuation bytes count as 128
            // to 255 rather than negative when char is signed.
            const auto c = static_cast<unsigned char> (ch);
            bytes += c;
            weightedBytes += (long) c * (k + 1);
        }
    }
    EXPECT_EQ (bytes, 47732);
    EXPECT_EQ (weightedBytes, 895066);
    EXPECT_EQ (length, 468u);

    for (int k = 0; k < numFactoryPresets; ++k)
        EXPECT_EQ (presets[(size_t) k].seed, 101 * (k + 1));
}
} // namespace
