/*
 * Checks that writeChangedValues turns a before and after pair of raw value arrays into exactly
 * one host gesture per parameter whose value differs, and writes nothing else: five chosen
 * parameters get new values, a GestureLog listens on the processor only while the write runs, and
 * the test compares the log and the parameters' raw values afterwards.
 */
#include "support/GestureLog.h"
#include "editor/dice/ParameterWrites.h"
#include "engine/BraxelProcessor.h"

#include <gtest/gtest.h>

#include <map>

TEST (ParameterWrites, EachChangeIsOneGestureAndOnlyChangesAreWritten)
{
    BraxelProcessor processor;
    auto& state = processor.parameters;
    const auto before = readRawValues (state);

    auto after = before;
    const std::map<juce::String, float> wanted { { "r2_steg", 11.0f }, { "r4_pan", -0.25f }, { "skala", 4.0f },
                                                 { "seed", 77.0f }, { "harda", 1.0f } };
    // Only indices whose id is a key of wanted get a new value; every other entry of after stays
    // equal to before, so no gesture may be logged for it.
    for (int i = 0; i < numParams; ++i)
        if (auto it = wanted.find (paramIdAt (i)); it != wanted.end())
            after[(size_t) i] = it->second;

    GestureLog log;
    processor.addListener (&log);
    writeChangedValues (state, before, after);
    processor.removeListener (&log);

    EXPECT_EQ (log.events.size(), wanted.size());
    for (const auto& [index, events] : log.events)
    {
        const auto id = paramIdAt (index);
        EXPECT_EQ (events, "(c)") << id;
        EXPECT_EQ (state.getRawParameterValue (id)->load(), wanted.at (id)) << id;
    }
    EXPECT_EQ (readRawValues (state), after);
}
