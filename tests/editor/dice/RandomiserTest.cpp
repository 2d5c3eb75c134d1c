/*
 * Tests the Randomiser dice against the processor's parameter layout: each die (wholeForge,
 * newLoop and oneSmith for each smith) takes a current raw value array and a 64-bit seed and
 * returns a new array. The tests check which indices each die may and must change, that newLoop
 * always moves the seed to another whole number, that equal inputs repeat, that drawn values lie
 * within the rows of Randomiser::ranges() and form playable patterns, that a randomised forge
 * sounds through processBlock, and that newLoop keeps note timing in the exported MIDI while
 * moving pitches. Rolled arrays reach the processor through writeChangedValues.
 */
#include "editor/dice/ParameterWrites.h"
#include "editor/dice/Randomiser.h"
#include "engine/BraxelProcessor.h"
#include "engine/export/MidiExport.h"
#include "engine/sequencer/NoteChoice.h"
#include "support/TestPlayHead.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <map>
#include <set>

namespace
{
// Iterations of EveryDrawnValueIsInItsRange; the value counts checked at the end of that test rest
// on this many samples.
constexpr int rolls = 2000;

// Per-smith parameters sit in consecutive blocks of numSmithParams, smith 0 first: with
// numSmithParams = n, smith 2 owns indices 2n to 3n - 1.
bool isSmithParam (int index, int smith)
{
    return index >= smith * numSmithParams && index < (smith + 1) * numSmithParams;
}

// The index modulo numSmithParams is the position inside a smith block, so one suffix names that
// parameter for every smith.
juce::String suffixOf (int index)
{
    return smithParamSuffixes[(size_t) (index % numSmithParams)];
}

// Raw values that no die would draw, spread over each parameter's whole range,
// so that a value left alone is told apart from one drawn.
RawValues oddCurrentValues (BraxelProcessor& p, uint32_t salt)
{
    // Seeded by salt, so the same salt always gives the same array.
    juce::Random random ((juce::int64) salt);
    RawValues values {};
    for (int i = 0; i < numParams; ++i)
    {
        auto* param = dynamic_cast<juce::RangedAudioParameter*> (p.parameters.getParameter (paramIdAt (i)));
        // A uniform 0..1 draw is mapped through the range to a real value, then through
        // convertTo0to1 and convertFrom0to1, so the stored value is one the parameter's own
        // conversion yields, for example a whole step where the range snaps.
        values[(size_t) i] = param->convertFrom0to1 (param->convertTo0to1 (
            param->getNormalisableRange().convertFrom0to1 (random.nextFloat())));
    }
    return values;
}

// One die under test: roll builds the new array from current values and a seed; mayChange marks
// indices the die is allowed to alter, and mustChangeSometimes marks those that must differ in at
// least one of the test's seeds.
struct DieCase
{
    const char* name;
    std::function<RawValues (const RawValues&, uint64_t)> roll;
    std::function<bool (int index)> mayChange;
    std::function<bool (int index)> mustChangeSometimes;
};

std::vector<DieCase> dieCases()
{
    // wholeForge must keep keys, spel and volym as they are and must, for some seed, vary every
    // other index.
    const auto untouched = [] (int index) {
        const auto id = paramIdAt (index);
        return id == "keys" || id == "spel" || id == "volym";
    };
    // newLoop may alter only seed, and must alter it.
    std::vector<DieCase> cases {
        { "whole forge", [] (const RawValues& v, uint64_t s) { return Randomiser::wholeForge (v, s); },
          [untouched] (int i) { return ! untouched (i); }, [untouched] (int i) { return ! untouched (i); } },
        { "new loop", [] (const RawValues& v, uint64_t s) { return Randomiser::newLoop (v, s); },
          [] (int i) { return paramIdAt (i) == "seed"; }, [] (int i) { return paramIdAt (i) == "seed"; } },
    };
    for (int smith = 0; smith < numSmiths; ++smith)
    {
        // A smith's own die covers its block except its on and lag parameters, which it must keep;
        // here the may and must sets are the same.
        const auto own = [smith] (int i) {
            return isSmithParam (i, smith) && suffixOf (i) != "on" && suffixOf (i) != "lag";
        };
        cases.push_back ({ "one smith", [smith] (const RawValues& v, uint64_t s) { return Randomiser::oneSmith (v, smith, s); },
                           own, own });
    }
    return cases;
}
} // namespace

TEST (Randomiser, EachDieChangesExactlyWhatItSays)
{
    BraxelProcessor processor;
    for (const auto& die : dieCases())
    {
        std::set<int> changed;
        // 200 seeds per die, each with fresh odd current values, so an index left alone is not
        // mistaken for one drawn to an equal value.
        for (uint64_t seed = 1; seed <= 200; ++seed)
        {
            const auto current = oddCurrentValues (processor, (uint32_t) seed);
            // The die seed is the loop counter times a fixed 64-bit constant, so it differs from
            // the salt given to oddCurrentValues.
            const auto rolled = die.roll (current, seed * 0x9e3779b97f4a7c15ull);
            for (int i = 0; i < numParams; ++i)
            {
                // memcmp compares bit patterns, not values with ==, so -0.0f against 0.0f counts
                // as a change and a NaN left alone does not.
                const bool differs = std::memcmp (&current[(size_t) i], &rolled[(size_t) i], sizeof (float)) != 0;
                if (differs)
                    changed.insert (i);
                if (! die.mayChange (i))
                {
                    EXPECT_FALSE (differs) << die.name << ": " << paramIdAt (i) << " must stay";
                }
            }
        }
        // Checked only after all 200 seeds: an index that must change has to appear in changed at
        // least once.
        for (int i = 0; i < numParams; ++i)
        {
            if (die.mustChangeSometimes (i))
            {
                EXPECT_TRUE (changed.count (i) == 1) << die.name << " never draws " << paramIdAt (i);
            }
        }
    }
}

TEST (Randomiser, NewLoopAlwaysMovesTheSeed)
{
    BraxelProcessor processor;
    auto current = readRawValues (processor.parameters);
    const auto seedIndex = (size_t) Randomiser::globalIndex ("seed");
    // Starts include both ends of 0..9999 and values inside it; for each start, all 500 draws must
    // differ from it, stay in 0..9999 and be whole.
    for (const float start : { 0.0f, 1.0f, 2026.0f, 9998.0f, 9999.0f })
    {
        current[seedIndex] = start;
        std::set<float> drawn;
        for (uint64_t seed = 0; seed < 500; ++seed)
        {
            const auto next = Randomiser::newLoop (current, seed)[seedIndex];
            EXPECT_NE (next, start);
            EXPECT_GE (next, 0.0f);
            EXPECT_LE (next, 9999.0f);
            EXPECT_EQ (next, std::round (next));
            drawn.insert (next);
        }
        EXPECT_GT (drawn.size(), 400u) << "spread over the whole range";
    }
}

TEST (Randomiser, SameValuesAndSeedGiveTheSameForge)
{
    BraxelProcessor processor;
    const auto current = oddCurrentValues (processor, 7);
    EXPECT_EQ (Randomiser::wholeForge (current, 42), Randomiser::wholeForge (current, 42));
    EXPECT_EQ (Randomiser::oneSmith (current, 2, 42), Randomiser::oneSmith (current, 2, 42));
    EXPECT_EQ (Randomiser::newLoop (current, 42), Randomiser::newLoop (current, 42));
    // Seeds 42 and 43 must give different forges, so the seed reaches the draws.
    EXPECT_NE (Randomiser::wholeForge (current, 42), Randomiser::wholeForge (current, 43));
}

TEST (Randomiser, EveryDrawnValueIsInItsRange)
{
    BraxelProcessor processor;
    std::map<std::string, std::map<int, int>> counts; // row -> whole value -> times drawn

    for (int n = 0; n < rolls; ++n)
    {
        // n = 0 gives seed 11, and each later n adds the same 64-bit constant, wrapping modulo
        // 2^64.
        const auto seed = (uint64_t) n * uint64_t (0x2545f4914f6cdd1d) + 11u;
        const auto current = oddCurrentValues (processor, (uint32_t) n);
        // The single-smith die cycles through the smiths, so each smith is rolled every
        // numSmiths-th iteration.
        const int smithDie = n % numSmiths;
        const auto forge = Randomiser::wholeForge (current, seed);
        const auto one = Randomiser::oneSmith (current, smithDie, seed);

        // Per-smith rows are checked at every smith's index, global rows once at their own index.
        for (const auto& range : Randomiser::ranges())
        {
            for (int smith = 0; smith < (range.perSmith ? numSmiths : 1); ++smith)
            {
                const auto index = (size_t) (range.perSmith ? Randomiser::smithIndex (smith, range.id)
                                                            : Randomiser::globalIndex (range.id));
                // The whole forge is checked on every row; the one-smith result only on rows of
                // the smith it rolled.
                std::vector<RawValues> rolled { forge };
                if (range.perSmith && smith == smithDie)
                    rolled.push_back (one);

                for (const auto& values : rolled)
                {
                    const float v = values[index];
                    const auto label = std::string (range.id) + " of " + std::to_string (smith);
                    // Rows drawn in steps are skipped here; their limits depend on another value
                    // and are checked on the pattern further down.
                    if (range.draw == Randomiser::Draw::ofSteps || range.draw == Randomiser::Draw::belowSteps)
                        continue; // checked against the steps below
                    // oneSmith keeps on and lag, so those hold the odd current values, which need
                    // not lie on the row's grid.
                    if (&values == &one && (std::strcmp (range.id, "on") == 0 || std::strcmp (range.id, "lag") == 0))
                        continue; // kept, not drawn
                    EXPECT_GE (v, range.low) << label;
                    EXPECT_LE (v, range.high) << label;
                    // Every draw except real ones must be whole; a weighted row indexes weights by
                    // v - low, so with low = 1 a draw of 3 reads weights[2], which must be above
                    // zero.
                    if (range.draw != Randomiser::Draw::real)
                    {
                        EXPECT_EQ (v, std::round (v)) << label;
                        if (range.draw == Randomiser::Draw::weighted)
                        {
                            EXPECT_GT (range.weights[(size_t) (v - range.low)], 0) << label << " drew a value of weight 0";
                        }
                        // These counts feed the distribution checks after the loop.
                        ++counts[range.id][(int) v];
                    }
                }
            }
        }

        // For both results, each smith that was drawn must have slag from 1 to steg, vrid from 0
        // to steg - 1, and at least one hit by adjustedHits with hammare.
        for (const auto* values : { &forge, &one })
        {
            const auto snap = Randomiser::patternOf (*values);
            for (int smith = 0; smith < numSmiths; ++smith)
            {
                if (values == &one && smith != smithDie)
                    continue; // another smith's values, left as they were
                const auto& s = snap.smiths[(size_t) smith];
                EXPECT_GE (s.slag, 1) << smith;
                EXPECT_LE (s.slag, s.steg) << smith;
                EXPECT_GE (s.vrid, 0) << smith;
                EXPECT_LT (s.vrid, s.steg) << smith;
                EXPECT_GE (adjustedHits (s, snap.hammare), 1) << "smith " << smith << " of seed " << seed;
            }
        }

        // Only the whole forge: every smith switched on must pass strikesEarly, at least two
        // smiths must be on, and harda must be off.
        const auto snap = Randomiser::patternOf (forge);
        int on = 0;
        for (int smith = 0; smith < numSmiths; ++smith)
        {
            if (! snap.smiths[(size_t) smith].on)
                continue;
            ++on;
            EXPECT_TRUE (Randomiser::strikesEarly (snap, smith)) << "smith " << smith << " of seed " << seed;
        }
        EXPECT_GE (on, 2);
        EXPECT_FALSE (snap.harda);
    }

    // Rates are mostly "1/16" and "1/8"; rings of every size show up.
    const auto& rates = counts["takt"];
    const auto eighthsAndSixteenths = rates.at (0) + rates.at (1);
    // Values 0 and 1 must outnumber 2 and 3 more than three to one: 900 draws of 0 and 1 pass
    // against at most 299 of 2 and 3.
    EXPECT_GT (eighthsAndSixteenths, 3 * (rates.at (2) + rates.at (3)));
    EXPECT_GT (rates.at (2), 0);
    EXPECT_GT (rates.at (3), 0);
    // grund must take 12 distinct whole values over all rolls.
    EXPECT_EQ (counts["grund"].size(), 12u);
}

TEST (Randomiser, ARandomisedForgePlays)
{
    // Each seed gets a fresh processor, so nothing from an earlier forge carries over.
    for (uint64_t seed : { 1ull, 2ull, 3ull, 0xfeedull, 0xdeadbeefull, 12345678901234ull })
    {
        BraxelProcessor processor;
        const auto before = readRawValues (processor.parameters);
        writeChangedValues (processor.parameters, before, Randomiser::wholeForge (before, seed));

        // Four bars of 16 beats at 128 bpm and 48 kHz is 16 * 60 / 128 * 48000 = 360000 samples,
        // run as 704 blocks of 512, the last passing the end.
        constexpr double rate = 48000.0, bpm = 128.0;
        constexpr int block = 512;
        processor.setPlayConfigDetails (0, 2, rate, block);
        processor.prepareToPlay (rate, block);
        TestPlayHead head;
        processor.setPlayHead (&head);

        juce::AudioBuffer<float> buffer (2, block);
        juce::MidiBuffer none;
        const auto fourBars = (int64_t) std::ceil (16.0 * 60.0 / bpm * rate);
        float peak = 0.0f;
        for (int64_t done = 0; done < fourBars; done += block)
        {
            // The head's position in beats follows the samples done: after 45 blocks (23040
            // samples) it sits at 23040 * 128 / 60 / 48000 = 1.024.
            head.position = TestPlayHead::playing (bpm, (double) done * bpm / 60.0 / rate);
            processor.processBlock (buffer, none);
            for (int ch = 0; ch < 2; ++ch)
                peak = std::max (peak, buffer.getMagnitude (ch, 0, block));
        }

        ParamSnapshot snap;
        processor.makeSnapshot (snap);
        int on = 0;
        for (int smith = 0; smith < numSmiths; ++smith)
        {
            // hitCount must be above zero exactly for the smiths the snapshot, taken after
            // playing, shows as on.
            const auto hits = processor.engine.hitCount[(size_t) smith].load();
            if (snap.smiths[(size_t) smith].on)
            {
                ++on;
                EXPECT_GT (hits, 0u) << "smith " << smith + 1 << " of seed " << seed;
            }
            else
            {
                EXPECT_EQ (hits, 0u) << "smith " << smith + 1 << " of seed " << seed;
            }
        }
        EXPECT_GE (on, 2);
        // The peak over both channels must be finite and within (0, 1]: sound, but not above full
        // scale.
        EXPECT_TRUE (std::isfinite (peak));
        EXPECT_GT (peak, 0.0f);
        EXPECT_LE (peak, 1.0f);
    }
}

TEST (Randomiser, NewLoopKeepsTheRhythmAndChangesThePitches)
{
    struct Note
    {
        double time;
        int channel;
        int pitch;
    };
    // Collects note-ons track by track, then event by event, as time, channel and pitch, so two
    // runs compare index by index.
    const auto notesOf = [] (BraxelProcessor& p) {
        ParamSnapshot snap;
        p.makeSnapshot (snap);
        // Through the bytes of the file, as it is dragged out.
        juce::MemoryOutputStream out;
        // Written as a type 1 MIDI file and read back from the same bytes.
        makePatternMidiFile (snap).writeTo (out, 1);
        juce::MemoryInputStream in (out.getData(), out.getDataSize(), false);
        juce::MidiFile file;
        EXPECT_TRUE (file.readFrom (in));
        std::vector<Note> notes;
        for (int t = 0; t < file.getNumTracks(); ++t)
            for (const auto* e : *file.getTrack (t))
                if (e->message.isNoteOn())
                    notes.push_back ({ e->message.getTimeStamp(), e->message.getChannel(), e->message.getNoteNumber() });
        return notes;
    };

    // Each preset starts from a fresh processor.
    for (int preset : { 0, 9, 20, 33 })
    {
        BraxelProcessor processor;
        processor.applyPreset (preset);
        // Chaos drops hits by the seed; without it the rhythm is the rings' alone.
        auto* kaos = processor.parameters.getParameter ("kaos");
        kaos->setValueNotifyingHost (0.0f);
        const auto before = notesOf (processor);
        ASSERT_FALSE (before.empty());

        int changedPitches = 0;
        for (uint64_t seed : { 5ull, 6ull, 7ull })
        {
            // Each seed rolls from the values the previous seed left, so the three new loops
            // chain, yet timing and channel must match the first notes every time.
            const auto current = readRawValues (processor.parameters);
            writeChangedValues (processor.parameters, current, Randomiser::newLoop (current, seed));
            const auto after = notesOf (processor);
            ASSERT_EQ (after.size(), before.size()) << "preset " << preset;
            for (size_t i = 0; i < before.size(); ++i)
            {
                EXPECT_EQ (after[i].time, before[i].time) << "preset " << preset;
                EXPECT_EQ (after[i].channel, before[i].channel) << "preset " << preset;
                changedPitches += after[i].pitch != before[i].pitch ? 1 : 0;
            }
        }
        // At least one pitch over the three rolls must differ.
        EXPECT_GT (changedPitches, 0) << "preset " << preset;
    }
}
