/*
 * Checks how the processor saves and restores its state. A block is JUCE's binary XML wrapper
 * around a BRAXEL root that carries a preset attribute and one PARAM child per parameter. Small
 * helpers read raw parameter values, set values through the host path, capture blocks, and unwrap
 * or rewrap the XML text so that cases can edit it. The tests cover the block's layout,
 * byte-identical round trips, and a table of damaged or foreign blocks with the exact values each
 * must leave. They also feed random byte mutations that must keep every value finite and in range,
 * and values that must land bit for bit even when the target sits one float step away.
 */
#include "engine/BraxelProcessor.h"
#include "engine/params/ParameterIds.h"
#include "engine/state/PluginState.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <random>

namespace
{
// Reads the atomic value the audio side sees, in the parameter's own units, not normalised.
float raw (const BraxelProcessor& p, const juce::String& id) { return p.parameters.getRawParameterValue (id)->load(); }

// Goes through the host path: the value is passed through the parameter's range before it is
// stored, so the range decides what actually lands.
void setRaw (BraxelProcessor& p, const juce::String& id, float value)
{
    auto* parameter = p.parameters.getParameter (id);
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
}

// Values in parameter-index order, so two processors compare with one EXPECT_EQ and a mismatch
// points at an index.
std::vector<float> allValues (const BraxelProcessor& p)
{
    std::vector<float> values;
    for (int i = 0; i < numParams; ++i)
        values.push_back (raw (p, paramIdAt (i)));
    return values;
}

juce::MemoryBlock stateOf (BraxelProcessor& p)
{
    juce::MemoryBlock block;
    p.getStateInformation (block);
    return block;
}

// The XML text inside a state block.
juce::String xmlText (const juce::MemoryBlock& block)
{
    // Skips the 8 header bytes (magic and length) and drops the trailing NUL: a block of 8 + N + 1
    // bytes yields N characters, so the block must hold at least 9 bytes.
    return juce::String::fromUTF8 (static_cast<const char*> (block.getData()) + 8, (int) block.getSize() - 9);
}

// Wraps text the way JUCE's copyXmlToBinary does: magic, length, UTF-8, NUL.
juce::MemoryBlock wrap (const std::string& text)
{
    juce::MemoryOutputStream out;
    // writeInt streams little-endian; the length counts the text without its NUL, which is written
    // separately after it.
    out.writeInt (0x21324356);
    out.writeInt ((int) text.size());
    out.write (text.data(), text.size());
    out.writeByte (0);
    return out.getMemoryBlock();
}

juce::MemoryBlock wrap (const juce::String& text) { return wrap (text.toStdString()); }

// A processor set far from the factory sound, whose state serves as a donor.
void setDistinct (BraxelProcessor& p)
{
    // Preset 20 plus edits to several parameters, so a restore that only reapplied the preset, or
    // missed one parameter, would differ from the donor.
    p.applyPreset (20);
    setRaw (p, "r1_steg", 11.0f);
    setRaw (p, "r4_pan", -0.55f);
    setRaw (p, "harda", 1.0f);
    setRaw (p, "keys", 1.0f);
    setRaw (p, "spel", 2.0f);
    setRaw (p, "volym", -12.5f);
    setRaw (p, "seed", 4321.0f);
}

// The saved block parses back to a BRAXEL root with the preset as an attribute and exactly one
// PARAM per parameter, and the preset must not be left behind as a property of the parameter tree.
TEST (PluginState, BlockHoldsTheRootThePresetAndEveryParameter)
{
    BraxelProcessor p;
    p.applyPreset (7);
    setRaw (p, "kaos", 0.8f);
    const auto block = stateOf (p);
    const auto xml = juce::AudioProcessor::getXmlFromBinary (block.getData(), (int) block.getSize());
    ASSERT_NE (xml, nullptr);
    EXPECT_TRUE (xml->hasTagName ("BRAXEL"));
    EXPECT_EQ (xml->getStringAttribute ("preset"), "7");
    EXPECT_EQ (xml->getNumChildElements(), numParams);
    for (int i = 0; i < numParams; ++i)
    {
        const auto* child = xml->getChildByAttribute ("id", paramIdAt (i));
        ASSERT_NE (child, nullptr) << paramIdAt (i);
        EXPECT_TRUE (child->hasTagName ("PARAM"));
    }
    // Compared with 0.8f widened to double, so the saved text must carry enough digits to give the
    // float back exactly.
    EXPECT_EQ (xml->getChildByAttribute ("id", "kaos")->getDoubleAttribute ("value"), (double) 0.8f);
    EXPECT_FALSE (p.parameters.state.hasProperty ("preset"));
}

TEST (PluginState, RoundTripRestoresValuesAndPresetAndWritesTheSameBytes)
{
    BraxelProcessor source;
    setDistinct (source);
    const auto block = stateOf (source);
    // Saving twice with no change in between must give identical bytes.
    EXPECT_EQ (stateOf (source), block);

    BraxelProcessor restored;
    // Preset 3 first, so the restored preset 20 and values must replace state rather than match a
    // fresh processor by chance.
    restored.applyPreset (3);
    restored.setStateInformation (block.getData(), (int) block.getSize());
    EXPECT_EQ (allValues (restored), allValues (source));
    EXPECT_EQ (restored.currentPreset.load(), 20);
    // The restored processor must save exactly the donor's bytes, not merely equal values.
    EXPECT_EQ (stateOf (restored), block);
    // Restoring neither adds nor drops entries in the tree: still one child per parameter.
    EXPECT_EQ (restored.parameters.state.getNumChildren(), numParams);
    EXPECT_FALSE (restored.parameters.state.hasProperty ("preset"));
}

// How a case's block relates to the donor's values once applied.
enum class Outcome
{
    unchanged, // the whole block is ignored
    applied    // the donor's values land, apart from `expected`
};

// One damaged-block case: how to build it from the donor's block, and which values and preset the
// target must hold after loading it.
struct BadBlock
{
    const char* name;
    std::function<juce::MemoryBlock (const juce::MemoryBlock& donor)> make;
    Outcome outcome;
    std::map<std::string, float> expected; // id -> value; NAN = keeps the target's own value
    int preset;                            // currentPreset afterwards; -2 = unchanged
};

// Text replacement on the donor's XML; the EXPECT flags a pattern that no longer appears, which
// would otherwise silently turn the case into a copy of the valid block.
juce::MemoryBlock edited (const juce::MemoryBlock& donor, const char* from, const char* to)
{
    const auto text = xmlText (donor);
    EXPECT_TRUE (text.contains (from)) << from;
    return wrap (text.replaceFirstOccurrenceOf (from, to));
}

juce::MemoryBlock withValue (const juce::MemoryBlock& donor, const juce::String& id, const juce::String& value)
{
    // Parses, rewrites one PARAM's value attribute and re-serialises on a single line; the id must
    // exist, or the child pointer is null.
    auto xml = juce::parseXML (xmlText (donor));
    xml->getChildByAttribute ("id", id)->setAttribute ("value", value);
    return wrap (xml->toString (juce::XmlElement::TextFormat().singleLine()));
}

std::vector<BadBlock> badBlocks()
{
    // Copies count bytes starting at from; each use below stays inside the donor block.
    const auto bytes = [] (const juce::MemoryBlock& b, size_t from, size_t count) {
        return juce::MemoryBlock (static_cast<const char*> (b.getData()) + from, count);
    };
    // Cases split in two. Framing or parse failures must leave the target's own values and preset
    // 9. Readable blocks land every donor value except the ids listed. The range rules are
    // encoded: r1_steg given 1e300 becomes 16, volym given -1000 becomes -30, r3_takt given 1.6
    // becomes 2, and harda given 0.2 becomes 0. Unreadable numbers (nan, inf, text, trailing junk,
    // empty) keep the target's value. A preset survives only in -1..35; one that is missing, out
    // of range, fractional or text gives -1.
    return {
        { "empty", [] (const auto&) { return juce::MemoryBlock(); }, Outcome::unchanged, {}, -2 },
        { "header only", [=] (const auto& d) { return bytes (d, 0, 8); }, Outcome::unchanged, {}, -2 },
        { "truncated", [=] (const auto& d) { return bytes (d, 0, d.getSize() / 2); }, Outcome::unchanged, {}, -2 },
        { "truncated after root", [=] (const auto& d) { return bytes (d, 0, (size_t) xmlText (d).indexOf ("<PARAM") + 40); },
          Outcome::unchanged, {}, -2 },
        { "wrong magic",
          [] (const auto& d) {
              auto b = d;
              // Only the first magic byte changes; the length and text stay intact.
              static_cast<char*> (b.getData())[0] = 'X';
              return b;
          },
          Outcome::unchanged, {}, -2 },
        { "zero length field",
          [] (const auto& d) {
              auto b = d;
              // Zeroes the four length bytes while the text stays in place.
              std::fill_n (static_cast<char*> (b.getData()) + 4, 4, 0);
              return b;
          },
          Outcome::unchanged, {}, -2 },
        { "not xml", [] (const auto&) { return wrap (std::string ("hello, forge")); }, Outcome::unchanged, {}, -2 },
        { "foreign root", [] (const auto& d) { return wrap (xmlText (d).replace ("BRAXEL", "SMEDJA")); },
          Outcome::unchanged, {}, -2 },
        { "root in lower case", [] (const auto& d) { return wrap (xmlText (d).replace ("BRAXEL", "braxel")); },
          Outcome::unchanged, {}, -2 },
        { "PARAM in lower case", [] (const auto& d) { return edited (d, "<PARAM id=\"seed\"", "<param id=\"seed\""); },
          Outcome::applied, { { "seed", NAN } }, 20 },
        { "raw xml without wrapper",
          [] (const auto& d) {
              // The bare XML: no magic, no length, no NUL.
              const auto s = xmlText (d).toStdString();
              return juce::MemoryBlock (s.data(), s.size());
          },
          Outcome::unchanged, {}, -2 },
        { "over 1 MiB",
          [] (const auto& d) { return wrap (xmlText (d).replace ("<PARAM", juce::String::repeatedString (" ", 12000) + "<PARAM")); },
          Outcome::unchanged, {}, -2 },
        { "broken utf-8",
          [] (const auto& d) {
              auto s = xmlText (d).toStdString();
              // A lone 0xc3 lead byte followed by '<' is invalid UTF-8, placed just before the
              // first PARAM.
              s.insert (s.find ("<PARAM"), "\xc3");
              return wrap (s);
          },
          Outcome::unchanged, {}, -2 },
        { "document type",
          [] (const auto& d) { return wrap ("<!DOCTYPE BRAXEL [<!ENTITY a \"&a;&a;\">]>" + xmlText (d)); },
          Outcome::unchanged, {}, -2 },
        { "deep nesting",
          [] (const auto& d) {
              // Five thousand nested empty elements inside the root; the whole block must be
              // ignored, not just the extra elements.
              return wrap (xmlText (d).replace ("</BRAXEL>", juce::String::repeatedString ("<a>", 5000)
                                                                 + juce::String::repeatedString ("</a>", 5000) + "</BRAXEL>"));
          },
          Outcome::unchanged, {}, -2 },
        { "valid", [] (const auto& d) { return d; }, Outcome::applied, {}, 20 },
        { "value NaN", [] (const auto& d) { return withValue (d, "kaos", "nan"); }, Outcome::applied, { { "kaos", NAN } }, 20 },
        { "value inf", [] (const auto& d) { return withValue (d, "rum", "inf"); }, Outcome::applied, { { "rum", NAN } }, 20 },
        { "value text", [] (const auto& d) { return withValue (d, "r2_steg", "sju"); }, Outcome::applied,
          { { "r2_steg", NAN } }, 20 },
        { "value with junk", [] (const auto& d) { return withValue (d, "seed", "12abc"); }, Outcome::applied,
          { { "seed", NAN } }, 20 },
        { "value empty", [] (const auto& d) { return withValue (d, "glod", ""); }, Outcome::applied, { { "glod", NAN } }, 20 },
        { "value huge", [] (const auto& d) { return withValue (d, "r1_steg", "1e300"); }, Outcome::applied,
          { { "r1_steg", 16.0f } }, 20 },
        { "value below range", [] (const auto& d) { return withValue (d, "volym", "-1000"); }, Outcome::applied,
          { { "volym", -30.0f } }, 20 },
        { "value between steps", [] (const auto& d) { return withValue (d, "r3_takt", "1.6"); }, Outcome::applied,
          { { "r3_takt", 2.0f } }, 20 },
        { "bool value between", [] (const auto& d) { return withValue (d, "harda", "0.2"); }, Outcome::applied,
          { { "harda", 0.0f } }, 20 },
        { "missing PARAM",
          [] (const auto& d) {
              auto xml = juce::parseXML (xmlText (d));
              // Removes and deletes the eko element, so eko must keep the target's own value while
              // every other id lands.
              xml->removeChildElement (xml->getChildByAttribute ("id", "eko"), true);
              return wrap (xml->toString (juce::XmlElement::TextFormat().singleLine()));
          },
          Outcome::applied, { { "eko", NAN } }, 20 },
        { "duplicate PARAM, first wins",
          [] (const auto& d) {
              auto xml = juce::parseXML (xmlText (d));
              auto* first = new juce::XmlElement ("PARAM");
              first->setAttribute ("id", "r1_okt");
              first->setAttribute ("value", "-2.0");
              // A second r1_okt PARAM goes first, and the case expects its -2.0 rather than the
              // donor's later value: the first occurrence of an id wins.
              xml->insertChildElement (first, 0);
              return wrap (xml->toString (juce::XmlElement::TextFormat().singleLine()));
          },
          Outcome::applied, { { "r1_okt", -2.0f } }, 20 },
        { "foreign tag ignored",
          [] (const auto& d) {
              auto xml = juce::parseXML (xmlText (d));
              auto* foreign = new juce::XmlElement ("EXTRA");
              foreign->setAttribute ("id", "sub");
              foreign->setAttribute ("value", "0.99");
              // An EXTRA element carrying a real id and value; sub must still take the donor's
              // value, so only PARAM tags count.
              xml->insertChildElement (foreign, 0);
              return wrap (xml->toString (juce::XmlElement::TextFormat().singleLine()));
          },
          Outcome::applied, {}, 20 },
        { "preset missing", [] (const auto& d) { return edited (d, " preset=\"20\"", ""); }, Outcome::applied, {}, -1 },
        { "preset -1", [] (const auto& d) { return edited (d, "preset=\"20\"", "preset=\"-1\""); }, Outcome::applied, {}, -1 },
        { "preset 35", [] (const auto& d) { return edited (d, "preset=\"20\"", "preset=\"35\""); }, Outcome::applied, {}, 35 },
        { "preset 36", [] (const auto& d) { return edited (d, "preset=\"20\"", "preset=\"36\""); }, Outcome::applied, {}, -1 },
        { "preset -2", [] (const auto& d) { return edited (d, "preset=\"20\"", "preset=\"-2\""); }, Outcome::applied, {}, -1 },
        { "preset fraction", [] (const auto& d) { return edited (d, "preset=\"20\"", "preset=\"4.5\""); }, Outcome::applied,
          {}, -1 },
        { "preset text", [] (const auto& d) { return edited (d, "preset=\"20\"", "preset=\"sju\""); }, Outcome::applied,
          {}, -1 },
        { "preset NaN", [] (const auto& d) { return edited (d, "preset=\"20\"", "preset=\"nan\""); }, Outcome::applied,
          {}, -1 },
    };
}

// Each case gets a fresh target at preset 9 with volym at 2, so an ignored block is told apart
// from both the donor and a fresh processor.
TEST (PluginState, DamagedOrForeignBlocksChangeOnlyWhatTheyMay)
{
    BraxelProcessor donor;
    setDistinct (donor);
    const auto donorBlock = stateOf (donor);
    const auto donorValues = allValues (donor);

    for (const auto& c : badBlocks())
    {
        BraxelProcessor target;
        target.applyPreset (9);
        setRaw (target, "volym", 2.0f);
        const auto before = allValues (target);
        const auto block = c.make (donorBlock);

        target.setStateInformation (block.getData(), (int) block.getSize());

        // In the table, -2 stands for the target's own preset 9.
        EXPECT_EQ (target.currentPreset.load(), c.preset == -2 ? 9 : c.preset) << c.name;
        EXPECT_FALSE (target.parameters.state.hasProperty ("preset")) << c.name;
        EXPECT_EQ (target.parameters.state.getNumChildren(), numParams) << c.name;
        for (int i = 0; i < numParams; ++i)
        {
            const auto id = paramIdAt (i);
            // Baseline by case kind, then per-id overrides, where NAN means the target's own value
            // and any other number is the exact value expected; for example, "value below range"
            // expects volym at -30 while every other id equals the donor's.
            float expected = c.outcome == Outcome::unchanged ? before[(size_t) i] : donorValues[(size_t) i];
            if (const auto it = c.expected.find (id.toStdString()); it != c.expected.end())
                expected = std::isnan (it->second) ? before[(size_t) i] : it->second;
            EXPECT_EQ (raw (target, id), expected) << c.name << ": " << id;
        }
    }
}

// A null pointer or a negative size must leave the values and the default preset 0 in place.
TEST (PluginState, NullOrNegativeSizeIsIgnored)
{
    BraxelProcessor p;
    const auto before = allValues (p);
    p.setStateInformation (nullptr, 100);
    const char junk[16] {};
    p.setStateInformation (junk, -5);
    EXPECT_EQ (allValues (p), before);
    EXPECT_EQ (p.currentPreset.load(), 0);
}

TEST (PluginState, MutatedBlocksNeverLeaveAParameterOutOfRange)
{
    BraxelProcessor donor;
    setDistinct (donor);
    const auto valid = stateOf (donor);
    const auto* validBytes = static_cast<const uint8_t*> (valid.getData());

    // One target for all rounds, so each mutated block lands on top of whatever earlier rounds
    // left.
    BraxelProcessor target;
    // A fixed seed makes any failing round reproducible.
    std::mt19937 rng (20260611);
    // Uniform index in [0, n); returns 0 for n == 0 so the distribution never gets an inverted
    // range.
    const auto below = [&rng] (size_t n) { return n == 0 ? size_t { 0 } : std::uniform_int_distribution<size_t> (0, n - 1) (rng); };
    // Characters that make or break XML and numbers get picked more often than pure noise would.
    const std::string interesting = "<>/\"=&; .-+e0123456789naifPARAMidvalueBRAXELpreset\xc3\xff";

    for (int round = 0; round < 3000; ++round)
    {
        std::vector<uint8_t> bytes (validBytes, validBytes + valid.getSize());
        // One to eight edits per round, stopping early once the bytes run out.
        const auto edits = 1 + below (8);
        for (size_t e = 0; e < edits && ! bytes.empty(); ++e)
        {
            const auto at = below (bytes.size());
            const auto pick = (uint8_t) interesting[below (interesting.size())];
            // Edit kinds: 0 sets any byte, 1 sets an interesting byte, 2 inserts one, 3 erases up
            // to 16 bytes, 4 truncates at the position, and 5 copies up to 64 bytes from elsewhere
            // and inserts them at the position. at is always below the current size because the
            // loop stops on an empty vector.
            switch (below (6))
            {
                case 0: bytes[at] = (uint8_t) below (256); break;
                case 1: bytes[at] = pick; break;
                case 2: bytes.insert (bytes.begin() + (long) at, pick); break;
                // Erases at least one byte, with the end clamped to the size.
                case 3: bytes.erase (bytes.begin() + (long) at, bytes.begin() + (long) std::min (bytes.size(), at + 1 + below (16))); break;
                case 4: bytes.resize (at); break;
                default:
                {
                    const auto from = below (bytes.size());
                    // Clamped so that the chunk ends inside the vector.
                    const auto count = std::min (below (64), bytes.size() - from);
                    std::vector<uint8_t> chunk (bytes.begin() + (long) from, bytes.begin() + (long) (from + count));
                    bytes.insert (bytes.begin() + (long) at, chunk.begin(), chunk.end());
                    break;
                }
            }
        }

        target.setStateInformation (bytes.data(), (int) bytes.size());

        const auto preset = target.currentPreset.load();
        // The preset must land in -1..35, the span the table above accepts.
        ASSERT_TRUE (preset >= -1 && preset <= 35) << "round " << round;
        for (int i = 0; i < numParams; ++i)
        {
            const auto id = paramIdAt (i);
            const auto v = raw (target, id);
            const auto range = target.parameters.getParameter (id)->getNormalisableRange();
            // Whatever the block held, every value must be finite and inside its parameter's
            // range.
            ASSERT_TRUE (std::isfinite (v)) << id << " round " << round;
            ASSERT_GE (v, range.start) << id << " round " << round;
            ASSERT_LE (v, range.end) << id << " round " << round;
        }
    }
}

// What the host sees: the parameter object's own value, unnormalised.
float objectValue (const BraxelProcessor& p, const juce::String& id)
{
    const auto* parameter = p.parameters.getParameter (id);
    // Float parameters report through get(); any other kind converts its normalised value back to
    // its own units.
    if (const auto* asFloat = dynamic_cast<const juce::AudioParameterFloat*> (parameter))
        return asFloat->get();
    return parameter->convertFrom0to1 (parameter->getValue());
}

float savedValue (const juce::MemoryBlock& block, const juce::String& id)
{
    // Returns NaN when the block does not parse or lacks the id; NaN's bits then differ from any
    // finite expected value, so the check fails.
    const auto xml = juce::AudioProcessor::getXmlFromBinary (block.getData(), (int) block.getSize());
    const auto* child = xml != nullptr ? xml->getChildByAttribute ("id", id) : nullptr;
    return child != nullptr ? (float) child->getDoubleAttribute ("value") : NAN;
}

// Compares bits, not values, so nothing merely close passes and 0.0f is told apart from -0.0f.
uint32_t bitsOf (float v) { return std::bit_cast<uint32_t> (v); }

// The three places a value lives must hold the same bits: the raw value the
// audio thread reads, the parameter object the host reads, and the next state.
void expectLandedExactly (BraxelProcessor& p, const juce::String& id, float expected, const std::string& context)
{
    const auto block = stateOf (p);
    // The block was taken before these reads, so all three views come from the same state.
    EXPECT_EQ (bitsOf (raw (p, id)), bitsOf (expected)) << context << ": raw " << raw (p, id);
    EXPECT_EQ (bitsOf (objectValue (p, id)), bitsOf (expected)) << context << ": object " << objectValue (p, id);
    EXPECT_EQ (bitsOf (savedValue (block, id)), bitsOf (expected)) << context << ": saved " << savedValue (block, id);
}

// stored is what the donor saves; held is what the target holds just before loading it.
struct NearValue
{
    const char* id;
    float stored, held;
};

// Values one or two float steps apart, which JUCE's tree adapter and its
// value tree take as equal, and tiny values its tree takes as equal to zero.
const NearValue nearValues[] {
    { "r4_ljus", 0.5f, 0.49999997f },
    { "r4_ljus", 0.5f, 0.50000006f },
    { "kaos", 0.800000012f, 0.800000072f },
    { "eko", 0.00100000005f, 0.00100000016f },
    { "r2_pan", -0.25f, -0.25000006f }, // the float between is not one the range can hold
    { "volym", -7.25f, -7.24999809f }, // the next value up this range can hold
    { "sub", 1.0e-20f, 0.0f },
    { "rum", 0.0f, 1.0e-30f },
    { "glod", 3.0e-17f, 1.0e-17f },
};

TEST (PluginState, ARestoredValueLandsExactlyEvenNextToTheHeldOne)
{
    for (const auto& c : nearValues)
    {
        const auto context = std::string (c.id) + " stored " + juce::String (c.stored, 10).toStdString();
        BraxelProcessor donor;
        // Moves off the default first, so setting stored is a change from a known value even when
        // stored equals the default.
        setRaw (donor, c.id, 0.75f);
        setRaw (donor, c.id, c.stored);
        const auto block = stateOf (donor);
        // The donor must have saved exactly stored, so a later failure is about loading, not
        // saving.
        ASSERT_EQ (bitsOf (savedValue (block, c.id)), bitsOf (c.stored)) << context;

        BraxelProcessor target;
        setRaw (target, c.id, 0.75f);
        setRaw (target, c.id, c.held);
        // The target must really hold the neighbouring value before the load.
        ASSERT_EQ (bitsOf (raw (target, c.id)), bitsOf (c.held)) << context;

        target.setStateInformation (block.getData(), (int) block.getSize());
        expectLandedExactly (target, c.id, c.stored, context);
    }
}

TEST (PluginState, APresetLandsExactlyEvenNextToTheHeldValue)
{
    struct Case
    {
        int preset;
        const char* id;
    };
    for (const auto& c : { Case { 0, "kaos" }, Case { 14, "eko" }, Case { 5, "r1_ljus" }, Case { 20, "r2_pan" } })
    {
        const auto context = "preset " + std::to_string (c.preset) + " " + c.id;
        BraxelProcessor reference;
        reference.applyPreset (c.preset);
        // The value a fresh processor gets from this preset is the one that must land.
        const auto stored = raw (reference, c.id);

        // One float step on each side of the preset's value.
        for (const auto towards : { -1.0f, 1.0f })
        {
            BraxelProcessor p;
            setRaw (p, c.id, 0.75f);
            // One float step from stored, towards -1 or towards 1.
            setRaw (p, c.id, std::nextafter (stored, towards));
            p.applyPreset (c.preset);
            expectLandedExactly (p, c.id, stored, context);
        }
    }
}

// A state whose every value is legal for its parameter, drawn at random, with
// some values a float step or two from `near`'s and some tiny.
juce::MemoryBlock randomState (std::mt19937& rng, const BraxelProcessor& near, std::vector<float>& values)
{
    std::uniform_real_distribution<float> unit (0.0f, 1.0f);
    juce::XmlElement root ("BRAXEL");
    // rng() % 37 gives 0..36, so presets run from -1 to 35.
    root.setAttribute ("preset", (int) (rng() % 37) - 1);
    values.clear();
    for (int i = 0; i < numParams; ++i)
    {
        const auto id = paramIdAt (i);
        const auto* parameter = near.parameters.getParameter (id);
        // A legal value for any parameter type, taken from a uniform point in 0..1.
        float v = parameter->convertFrom0to1 (unit (rng));
        if (dynamic_cast<const juce::AudioParameterFloat*> (parameter) != nullptr)
        {
            // For float parameters, a quarter of draws take the float next to near's current value
            // and a quarter take a tiny value, unit·2^-k with k in 0..119; the rest stay uniform.
            switch (rng() % 4)
            {
                case 0: v = std::nextafter (raw (near, id), (rng() & 1) != 0 ? 10.0f : -10.0f); break;
                case 1: v = std::ldexp (unit (rng), -(int) (rng() % 120)); break;
                default: break;
            }
            // A round trip through the range, so the value is one the parameter can hold and
            // loading must give back these exact bits.
            v = parameter->convertFrom0to1 (parameter->convertTo0to1 (v));
        }
        values.push_back (v);
        auto* child = root.createNewChildElement ("PARAM");
        child->setAttribute ("id", id);
        char text[32];
        std::snprintf (text, sizeof (text), "%.9g", (double) v); // enough digits to give back every float
        child->setAttribute ("value", juce::String (text));
    }
    juce::MemoryBlock block;
    juce::AudioProcessor::copyXmlToBinary (root, block);
    return block;
}

// Loads 150 random states into one processor and checks both the raw and object views. A second
// processor loaded from the first's save must then save identical bytes and hold identical values.
TEST (PluginState, RandomStatesLoadExactlyAndSaveTheSameBytes)
{
    std::mt19937 rng (1110);
    BraxelProcessor first, second;
    std::vector<float> values;
    for (int round = 0; round < 150; ++round)
    {
        // Each processor holds the values of an earlier random state.
        const auto block = randomState (rng, first, values);
        first.setStateInformation (block.getData(), (int) block.getSize());
        for (int i = 0; i < numParams; ++i)
        {
            const auto id = paramIdAt (i);
            ASSERT_EQ (bitsOf (raw (first, id)), bitsOf (values[(size_t) i])) << id << " round " << round;
            ASSERT_EQ (bitsOf (objectValue (first, id)), bitsOf (values[(size_t) i])) << id << " round " << round;
        }

        const auto saved = stateOf (first);
        second.setStateInformation (saved.getData(), (int) saved.getSize());
        ASSERT_EQ (stateOf (second), saved) << "round " << round;
        ASSERT_EQ (allValues (second), allValues (first)) << "round " << round;
    }
}
} // namespace
