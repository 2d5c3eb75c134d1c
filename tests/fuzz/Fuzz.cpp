// Seeded fuzz program: hostile state blocks, hostile processBlock input (MIDI
// of every shape, transports that are not finite or absurd, sample rates from
// 1 Hz to 768 kHz, block sizes from 1 to beyond the prepared maximum, any
// channel count, parameter changes between blocks) and hostile export
// folders. After every step it checks that each output sample is finite and
// within +-1, that processBlock allocated nothing, that every parameter is in
// its range and that a saved state loads back to the same bytes.
//
//   braxel_fuzz [seed, default 1] [iterations, default 200]
//
// Each iteration draws from its own generator, seeded from the seed and the
// iteration number, so a failure is replayed by its seed alone. Exits 1 on
// the first failure, after printing the seed.

#include "support/AllocationCounter.h"
#include "support/TestPlayHead.h"
#include "engine/BraxelProcessor.h"
#include "engine/export/MidiExport.h"
#include "engine/params/ExactParameter.h"
#include "engine/params/ParameterIds.h"
#include "engine/state/FactoryPresets.h"
#include "engine/state/PluginState.h"

#include <bit>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <random>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace
{
using Rng = std::mt19937_64;

// Global so that fail() can print it; main sets it from the first argument before any iteration
// runs.
uint64_t seed = 1;
// Index of the running iteration, read by fail() for the replay line and by fuzzExport to give
// each iteration its own base folder name.
int64_t iteration = 0;

// Tallies printed by main once every iteration has passed; nothing reads them during the run, so
// they only describe how much was exercised.
struct Counts
{
    int64_t stateBlocks = 0, stateBlocksApplied = 0, roundTrips = 0, blocks = 0, samples = 0, midiEvents = 0,
            parameterChanges = 0, presets = 0, exports = 0, exportsWritten = 0, exportsRefused = 0;
} counts;

// The replay line gives iteration + 1 as the iteration count because main runs iterations 0 to
// count − 1. For example, a failure at iteration 41 of seed 7 prints "braxel_fuzz 7 42", which
// reruns iterations 0 through 41 and stops on the failing one.
[[noreturn]] void fail (const std::string& what)
{
    std::fprintf (stderr, "FAIL seed %llu iteration %lld: %s\n  replay: braxel_fuzz %llu %lld\n",
                  (unsigned long long) seed, (long long) iteration, what.c_str(), (unsigned long long) seed,
                  (long long) iteration + 1);
    // std::_Exit skips stdio's own flushing at exit, so the message is flushed here or it could be
    // lost.
    std::fflush (stderr);
    // At once: objects of the failed iteration are still alive.
    std::_Exit (1);
}

// Builds the message string even when ok is true, so callers pay for the concatenation on every
// check.
void check (bool ok, const std::string& what)
{
    if (! ok)
        fail (what);
}

// Scrambles a 64-bit value so that neighbouring inputs, such as consecutive iteration numbers,
// give unrelated outputs; main applies it twice to build each iteration's generator seed.
uint64_t splitMix (uint64_t x)
{
    x += 0x9e3779b97f4a7c15ULL;
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ULL;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebULL;
    return x ^ (x >> 31);
}

// Returns 0 for n <= 0 without drawing from rng, so an empty range still yields index 0 and leaves
// the generator's sequence untouched. Otherwise it returns rng() modulo n, in 0..n−1.
int below (Rng& rng, int n) { return n <= 0 ? 0 : (int) (rng() % (uint64_t) n); }
// True one time in oneIn; for example, chance (rng, 3) is true when below draws 0 out of 0, 1 or
// 2.
bool chance (Rng& rng, int oneIn) { return below (rng, oneIn) == 0; }
// Returns a uniformly chosen element of a fixed-size array; N is deduced from the array, so the
// list literals above need no separate count.
template <typename T, size_t N>
const T& pick (Rng& rng, const T (&items)[N])
{
    return items[(size_t) below (rng, (int) N)];
}

// Floats are compared through their bits, so +0 and −0 count as different, and a NaN equals only a
// NaN with the same bits.
uint32_t bitsOf (float v) { return std::bit_cast<uint32_t> (v); }

// ---------------------------------------------------------------------------
// Parameters and state

void checkParameters (const BraxelProcessor& p, bool exact, const char* after)
{
    // The preset index may be −1 or any index of a factory preset; any other value fails.
    const auto preset = p.currentPreset.load();
    check (preset >= -1 && preset < numFactoryPresets, std::string ("preset out of range after ") + after);
    for (int i = 0; i < numParams; ++i)
    {
        const auto id = paramIdAt (i);
        const auto* parameter = p.parameters.getParameter (id);
        // The raw value is the one the audio side reads; a NaN fails the isfinite test below even
        // though NaN comparisons against the range would all be false.
        const auto raw = p.parameters.getRawParameterValue (id)->load();
        const auto& range = parameter->getNormalisableRange();
        check (std::isfinite (raw) && raw >= range.start && raw <= range.end,
               "parameter " + id.toStdString() + " out of range after " + after + ": " + std::to_string (raw));
        // Callers pass exact = true after loading state or applying a preset and false after
        // processBlock, so after processing only the range is enforced.
        if (exact)
            check (bitsOf (raw) == bitsOf (parameterObjectValue (*parameter)),
                   "parameter " + id.toStdString() + " raw and object disagree after " + after);
    }
}

juce::MemoryBlock stateOf (BraxelProcessor& p)
{
    juce::MemoryBlock block;
    p.getStateInformation (block);
    return block;
}

// A saved state must load into a processor holding other values and save
// again as the same bytes, with every raw value the same.
void checkRoundTrip (BraxelProcessor& p, BraxelProcessor& other)
{
    // The state is loaded into a second processor that holds different values, so stale values
    // left in other cannot make the comparison pass by accident.
    const auto saved = stateOf (p);
    other.setStateInformation (saved.getData(), (int) saved.getSize());
    checkParameters (other, true, "loading a saved state");
    check (stateOf (other) == saved, "a saved state did not load back to the same bytes");
    for (int i = 0; i < numParams; ++i)
        check (bitsOf (p.parameters.getRawParameterValue (paramIdAt (i))->load())
                   == bitsOf (other.parameters.getRawParameterValue (paramIdAt (i))->load()),
               "round trip changed " + paramIdAt (i).toStdString());
    ++counts.roundTrips;
}

// Strips the layout wrap() builds: 8 header bytes (the magic int and the length int) in front and
// the single terminating zero byte at the end, hence size − 9.
juce::String xmlText (const juce::MemoryBlock& block)
{
    return juce::String::fromUTF8 (static_cast<const char*> (block.getData()) + 8, (int) block.getSize() - 9);
}

// Writes the same layout xmlText reads: magic, declared length, text, then a zero byte. A negative
// declared means the true text size is used, so a caller passing a negative value gets an honest
// length field.
juce::MemoryBlock wrap (const std::string& text, int declared = -1)
{
    juce::MemoryOutputStream out;
    out.writeInt (0x21324356);
    out.writeInt (declared >= 0 ? declared : (int) text.size());
    out.write (text.data(), text.size());
    out.writeByte (0);
    return out.getMemoryBlock();
}

// Half the time returns a fixed awkward spelling; otherwise it prints a random 32-bit float
// pattern with %.9g. Nine significant digits are enough to print any float without loss, so NaNs,
// infinities and subnormals all appear in the output.
std::string hostileNumber (Rng& rng)
{
    static const char* const numbers[] {
        "nan", "-nan", "inf", "-inf", "infinity", "1e39", "-1e39", "1e-45", "1.4e-45", "-0", "0x1p3", "1e308",
        "1e309", "-1e309", "4.9e-324", "", " ", "+", "-", ".", "1.", ".5", "1e", "0.5.5", "1,5", "١", "0.30000001",
        "0.49999997", "0.50000006", "16.5", "-2.5", "9999.5", "10000", "-1", "3.4028235e38", "NaN", "  0.25  ",
        "0.2\n", "1e-38", "1.17549435e-38", "2026"
    };
    if (chance (rng, 2))
        return pick (rng, numbers);
    char text[64];
    // Any bit pattern is allowed, so about one draw in 256 lands in the NaN/infinity exponent
    // range.
    const auto bits = (uint32_t) rng();
    std::snprintf (text, sizeof (text), "%.9g", (double) std::bit_cast<float> (bits));
    return text;
}

// Every mutation starts from the donor's valid block. below (rng, 13) picks from 0 to 12, so cases
// 0 through 11 are handled explicitly and the default case handles only 12.
std::vector<uint8_t> hostileStateBlock (Rng& rng, const juce::MemoryBlock& valid, const juce::MemoryBlock& otherValid)
{
    const auto* v = static_cast<const uint8_t*> (valid.getData());
    std::vector<uint8_t> bytes (v, v + valid.getSize());
    const auto asBytes = [] (const juce::MemoryBlock& b) {
        const auto* d = static_cast<const uint8_t*> (b.getData());
        return std::vector<uint8_t> (d, d + b.getSize());
    };
    // Parsed once and changed in place by cases 6, 7 and the default case; each of these
    // serialises it to a single line and wraps it again.
    auto xml = juce::parseXML (xmlText (valid));
    const auto text = xmlText (valid).toStdString();

    switch (below (rng, 13))
    {
        case 0: // noise, with or without the magic
        {
            // The noise is 0 to 4095 random bytes long.
            std::vector<uint8_t> noise ((size_t) below (rng, 4096));
            for (auto& b : noise)
                b = (uint8_t) rng();
            // Half the noise blocks of at least four bytes begin with the valid block's first four
            // bytes, its magic, so they look like a state at first glance.
            if (noise.size() >= 4 && chance (rng, 2))
                std::copy (v, v + 4, noise.begin());
            return noise;
        }
        case 1: // truncated
            // The new size is 0 to size − 1, so the block is always shorter than the valid one.
            bytes.resize ((size_t) below (rng, (int) bytes.size()));
            return bytes;
        case 2: // bits flipped
            // Flips 1 to 16 bits. The same bit can be drawn twice and cancel out, so a block may
            // come back unchanged.
            for (int n = 1 + below (rng, 16); n > 0; --n)
                bytes[(size_t) below (rng, (int) bytes.size())] ^= (uint8_t) (1u << below (rng, 8));
            return bytes;
        case 3: // two states spliced
        {
            // The valid block's first cut bytes are joined to the other state's bytes from
            // position from onward, so the header and length of one state meet the body of the
            // other.
            auto second = asBytes (otherValid);
            const auto cut = (size_t) below (rng, (int) bytes.size());
            const auto from = (size_t) below (rng, (int) second.size());
            bytes.resize (cut);
            bytes.insert (bytes.end(), second.begin() + (long) from, second.end());
            return bytes;
        }
        case 4: // deep nesting
        {
            // Inserts 1 to 20000 nested <a> elements just before the root's closing tag, so the
            // result is still well-formed XML.
            const auto depth = 1 + below (rng, 20000);
            std::string deep;
            for (int d = 0; d < depth; ++d)
                deep += "<a>";
            for (int d = 0; d < depth; ++d)
                deep += "</a>";
            auto s = text;
            s.insert (s.rfind ("</BRAXEL>"), deep);
            return asBytes (wrap (s));
        }
        case 5: // huge, just under and over the limit
        {
            auto s = text;
            // The target text length lies between maxStateBytes − 200 and maxStateBytes + 199.
            // Padding spaces go in before the first PARAM; if the text is already that long, max
            // (0, …) adds nothing. The 9 wrapper bytes come on top of this length.
            const auto size = maxStateBytes - 200 + below (rng, 400);
            s.insert (s.find ("<PARAM"), std::string ((size_t) std::max (0, size - (int) s.size()), ' '));
            return asBytes (wrap (s));
        }
        case 6: // values that are not finite, out of range or not numbers
        {
            // getChildElement returns nullptr when there are no children, and the if skips that
            // case; the same child can be hit more than once.
            for (int n = 1 + below (rng, 10); n > 0; --n)
                if (auto* child = xml->getChildElement (below (rng, xml->getNumChildElements())))
                    child->setAttribute ("value", juce::String (hostileNumber (rng)));
            // One block in three also gets a hostile preset attribute on the root.
            if (chance (rng, 3))
                xml->setAttribute ("preset", juce::String (hostileNumber (rng)));
            return asBytes (wrap (xml->toString (juce::XmlElement::TextFormat().singleLine()).toStdString()));
        }
        case 7: // duplicated, missing and reordered PARAMs
        {
            // Each of 1 to 10 steps duplicates, removes or moves one random PARAM. An insert index
            // equal to the child count appends at the end.
            for (int n = 1 + below (rng, 10); n > 0; --n)
            {
                auto* child = xml->getChildElement (below (rng, xml->getNumChildElements()));
                // Stops early once removals have emptied the root.
                if (child == nullptr)
                    break;
                switch (below (rng, 3))
                {
                    case 0:
                    {
                        // The root takes ownership of the new element when it is inserted.
                        auto* copy = new juce::XmlElement (*child);
                        copy->setAttribute ("value", juce::String (hostileNumber (rng)));
                        xml->insertChildElement (copy, below (rng, xml->getNumChildElements() + 1));
                        break;
                    }
                    case 1: xml->removeChildElement (child, true); break;
                    default:
                    {
                        // The child is copied before it is removed, because removeChildElement
                        // with true deletes the original.
                        auto* moved = new juce::XmlElement (*child);
                        xml->removeChildElement (child, true);
                        xml->insertChildElement (moved, below (rng, xml->getNumChildElements() + 1));
                        break;
                    }
                }
            }
            return asBytes (wrap (xml->toString (juce::XmlElement::TextFormat().singleLine()).toStdString()));
        }
        case 8: // foreign roots
        {
            static const char* const roots[] { "SMEDJA", "braxel", "BRAXEL2", "PARAM", "BRAXEL xmlns:x=\"y\"", "x:BRAXEL" };
            auto s = text;
            const auto root = std::string (pick (rng, roots));
            // Replaces the 7 characters of "<BRAXEL" at the root's opening tag. A foreign name
            // such as "braxel" also leaves the old closing tag unmatched, while the xmlns variant
            // keeps the name and adds a namespace attribute.
            s.replace (s.find ("<BRAXEL"), 7, "<" + root);
            return asBytes (wrap (s));
        }
        case 9: // entities and document types
        {
            static const char* const pieces[] {
                "<!DOCTYPE BRAXEL [<!ENTITY a \"aaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;\">]>", "&amp;", "&#x41;", "&#0;",
                "&#xD800;", "&#1114112;", "&unknown;", "<!-- c -->", "<![CDATA[x]]>", "<?pi x?>", "&lt;PARAM&gt;"
            };
            auto s = text;
            // Half the time the piece goes in front of the XML declaration; otherwise it lands at
            // a random offset, possibly inside a tag or an attribute.
            const auto at = chance (rng, 2) ? 0 : (size_t) below (rng, (int) s.size());
            s.insert (at, pick (rng, pieces));
            return asBytes (wrap (s));
        }
        case 10: // a length field that lies
            // Half the time the length field is a random int; a negative draw falls back to the
            // true size in wrap. Otherwise it is off by −32 to +31 from the true size, which
            // includes the exact size.
            return asBytes (wrap (text, chance (rng, 2) ? (int) rng() : (int) text.size() + below (rng, 64) - 32));
        case 11: // bytes that break UTF-8
        {
            static const char* const broken[] { "\xc3", "\xff", "\xed\xa0\x80", "\xf4\x90\x80\x80", "\xc0\xaf", "\0" };
            auto s = text;
            std::string piece = pick (rng, broken);
            if (piece.empty())
                piece.push_back ('\0');
            s.insert ((size_t) below (rng, (int) s.size()), piece);
            return asBytes (wrap (s));
        }
        // Each PARAM has a half chance of being rewritten. The new value is either the next float
        // from its current value toward +1e9 or −1e9, or a unit draw scaled by 2^−k with k from 0
        // to 129; k above 126 gives subnormals.
        default: // a valid state with random legal values, some next to the held ones
        {
            std::uniform_real_distribution<float> unit (0.0f, 1.0f);
            for (auto* child : xml->getChildIterator())
                if (chance (rng, 2))
                {
                    const auto f = child->getDoubleAttribute ("value");
                    const auto near = std::nextafter ((float) f, chance (rng, 2) ? 1e9f : -1e9f);
                    char number[64];
                    std::snprintf (number, sizeof (number), "%.9g",
                                   (double) (chance (rng, 2) ? near : std::ldexp (unit (rng), -below (rng, 130))));
                    child->setAttribute ("value", juce::String (number));
                }
            return asBytes (wrap (xml->toString (juce::XmlElement::TextFormat().singleLine()).toStdString()));
        }
    }
}

// One change in eight sets an end of the normalised range, exactly 0 or 1; the others are uniform
// in [0, 1). Each change goes through the host-notifying setter, just as host automation would.
void randomiseParameters (BraxelProcessor& p, Rng& rng, int changes)
{
    std::uniform_real_distribution<float> unit (0.0f, 1.0f);
    for (int n = 0; n < changes; ++n)
    {
        auto* parameter = p.parameters.getParameter (paramIdAt (below (rng, numParams)));
        const float normalised = chance (rng, 8) ? (float) below (rng, 2) : unit (rng);
        parameter->setValueNotifyingHost (normalised);
        ++counts.parameterChanges;
    }
}

// The donor and other each get a random preset and up to 39 random changes, so their states
// usually differ. The target gets only a preset, then takes 1 to 4 hostile blocks, each followed
// by an exact-parameter check and a round trip.
void fuzzState (Rng& rng)
{
    BraxelProcessor donor, other, target;
    donor.applyPreset (below (rng, numFactoryPresets));
    randomiseParameters (donor, rng, below (rng, 40));
    other.applyPreset (below (rng, numFactoryPresets));
    randomiseParameters (other, rng, below (rng, 40));
    target.applyPreset (below (rng, numFactoryPresets));
    ++counts.presets;

    const auto valid = stateOf (donor);
    const auto otherValid = stateOf (other);
    for (int n = 1 + below (rng, 4); n > 0; --n)
    {
        const auto before = stateOf (target);
        const auto block = hostileStateBlock (rng, valid, otherValid);
        target.setStateInformation (block.data(), (int) block.size());
        ++counts.stateBlocks;
        // A block counts as applied only if the target's saved bytes changed; a rejected block and
        // one that restores the same values both count as not applied.
        counts.stateBlocksApplied += stateOf (target) == before ? 0 : 1;
        checkParameters (target, true, "a hostile state block");
        // The round trip overwrites other, but otherValid was captured before the loop, so splices
        // keep using other's original bytes.
        checkRoundTrip (target, other);
    }
}

// ---------------------------------------------------------------------------
// processBlock

void addHostileMidi (juce::MidiBuffer& midi, Rng& rng, int numSamples)
{
    // One block in three gets no events. Otherwise it gets fewer than 40, or, one time in eight,
    // up to 2999.
    const auto events = chance (rng, 3) ? 0 : below (rng, chance (rng, 8) ? 3000 : 40);
    for (int e = 0; e < events; ++e)
    {
        // 300 bytes hold the longest SysEx built below, which is 299 bytes.
        uint8_t bytes[300];
        int size = 3;
        // One event in ten is placed past the end of the block, by up to 99999 samples.
        const auto position = chance (rng, 10) ? numSamples + below (rng, 100000) : below (rng, std::max (1, numSamples));
        switch (below (rng, 6))
        {
            case 0: // plain notes, gestures and their offs
                bytes[0] = (uint8_t) ((chance (rng, 2) ? 0x90 : 0x80) | below (rng, 16));
                // One time in three the note is drawn from 24 to 27, so the same few keys get many
                // ons and offs within a block.
                bytes[1] = (uint8_t) (chance (rng, 3) ? 24 + below (rng, 4) : below (rng, 128));
                bytes[2] = (uint8_t) below (rng, 128);
                break;
            case 1: // data bytes carrying a status bit
                // The status is note-off or note-on on any channel; the data bytes span 0 to 255,
                // so they can carry a status bit.
                bytes[0] = (uint8_t) (0x80 | below (rng, 32));
                bytes[1] = (uint8_t) rng();
                bytes[2] = (uint8_t) rng();
                break;
            case 2: // SysEx of any length
                // Lengths run from 2 to 299, the shortest being a bare F0 F7.
                size = 2 + below (rng, 298);
                bytes[0] = 0xf0;
                for (int i = 1; i < size - 1; ++i)
                    bytes[i] = (uint8_t) below (rng, 128);
                bytes[size - 1] = 0xf7;
                break;
            case 3: // short messages
                // 0xC0 | 0..63 covers 0xC0 to 0xFF. With only 1 or 2 bytes, a status such as 0xE5,
                // which takes two data bytes, arrives cut short.
                size = 1 + below (rng, 2);
                bytes[0] = (uint8_t) (0xc0 | below (rng, 64));
                bytes[1] = (uint8_t) below (rng, 128);
                break;
            default: // anything at all
                size = 1 + below (rng, 8);
                for (int i = 0; i < size; ++i)
                    bytes[i] = (uint8_t) rng();
                break;
        }
        midi.addEvent (bytes, size, position);
        ++counts.midiEvents;
    }
}

// One draw in three comes from the special list of NaN, infinities, signed zeros, extremes and
// denormals; the rest are uniform between the sensible bounds.
double hostileDouble (Rng& rng, double sensibleLow, double sensibleHigh)
{
    static const double values[] {
        std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
        -std::numeric_limits<double>::infinity(), 0.0, -0.0, -1.0, 1e-300, 1e300, -1e300,
        std::numeric_limits<double>::denorm_min(), 9.2e18, -9.2e18, 1e15, 4.9e-324
    };
    if (chance (rng, 3))
        return pick (rng, values);
    return sensibleLow + (sensibleHigh - sensibleLow) * std::uniform_real_distribution<double> (0.0, 1.0) (rng);
}

void setHostileTransport (TestPlayHead& head, Rng& rng)
{
    // A quarter of the calls leave no position at all, a quarter give an empty PositionInfo, and
    // half fill one in. In a filled one, the tempo is left out one time in five, playback is on
    // three times in four, and the position is left out one time in five.
    switch (below (rng, 4))
    {
        case 0: head.position.reset(); return;
        case 1: head.position = juce::AudioPlayHead::PositionInfo {}; return;
        default:
        {
            juce::AudioPlayHead::PositionInfo info;
            if (! chance (rng, 5))
                info.setBpm (hostileDouble (rng, 1.0, 999.0));
            info.setIsPlaying (! chance (rng, 4));
            if (! chance (rng, 5))
                info.setPpqPosition (hostileDouble (rng, -100.0, 1e6));
            head.position = info;
            return;
        }
    }
}

// Only the first numSamples of each channel are checked, and the run stops at the first NaN,
// infinity or sample beyond ±1.
void checkOutput (const juce::AudioBuffer<float>& buffer, int numSamples)
{
    for (int c = 0; c < buffer.getNumChannels(); ++c)
    {
        const auto* x = buffer.getReadPointer (c);
        for (int i = 0; i < numSamples; ++i)
            if (! std::isfinite (x[i]) || std::abs (x[i]) > 1.0f)
                fail ("sample " + std::to_string (i) + " of channel " + std::to_string (c) + " is "
                      + std::to_string (x[i]));
    }
}

void fuzzProcessing (Rng& rng, bool ci)
{
    static const double rates[] { 1.0, 2.0, 100.0, 4000.0, 8000.0, 11025.0, 22050.0, 44100.0, 48000.0,
                                  88200.0, 96000.0, 176400.0, 192000.0, 384000.0, 768000.0 };
    static const int blockSizes[] { 1, 2, 3, 16, 63, 64, 512, 1024, 2047, 2048, 2049, 4096, 5000, 8192, 24000 };

    BraxelProcessor p;
    if (chance (rng, 2))
        p.applyPreset (below (rng, numFactoryPresets));
    randomiseParameters (p, rng, below (rng, 30));
    TestPlayHead head;
    // One processor in ten runs with no play head at all.
    p.setPlayHead (chance (rng, 10) ? nullptr : &head);

    // One time in four the rate is log-uniform between 1 Hz and 768 kHz: exp of a uniform draw in
    // [0, ln 768000]. The midpoint draw gives sqrt(768000), about 876 Hz.
    const double rate = chance (rng, 4) ? std::exp (std::uniform_real_distribution<double> (0.0, std::log (768000.0)) (rng))
                                        : pick (rng, rates);
    const int prepared = chance (rng, 2) ? pick (rng, blockSizes) : 1 + below (rng, 24000);
    // The rate and block size are set on the processor before prepareToPlay, as a host would.
    p.setRateAndBufferSizeDetails (rate, prepared);
    p.prepareToPlay (rate, prepared);

    // Keep the audio rendered per iteration bounded, so a pass takes a
    // predictable time at any rate.
    int64_t budget = ci ? 96000 : 480000;
    const int numBlocks = 1 + below (rng, 12);
    for (int b = 0; b < numBlocks && budget > 0; ++b)
    {
        // One block in six is longer than prepared: prepared + 1 up to 3·prepared + 1, so 512
        // gives 513 to 1537. Every length is then clipped to the remaining budget.
        int numSamples = chance (rng, 3) ? pick (rng, blockSizes) : 1 + below (rng, 24000);
        if (chance (rng, 6))
            numSamples = prepared + 1 + below (rng, 2 * prepared + 1); // beyond the prepared maximum
        numSamples = (int) std::min<int64_t> (numSamples, std::max<int64_t> (1, budget));
        // The clip keeps budget at or above zero, so with the CI budget of 96000 four blocks of
        // 24000 use it up and end the loop.
        budget -= numSamples;
        // One block in three is mono. Of the rest, one in four has 3 to 8 channels and the others
        // are stereo.
        const int channels = chance (rng, 3) ? 1 : (chance (rng, 4) ? 3 + below (rng, 6) : 2);

        juce::AudioBuffer<float> buffer (channels, numSamples);
        for (int c = 0; c < channels; ++c) // what the host left in the buffer must not come out
            for (int i = 0; i < numSamples; ++i)
                buffer.setSample (c, i, chance (rng, 2) ? 0.0f : std::bit_cast<float> ((uint32_t) rng()));
        juce::MidiBuffer midi;
        midi.ensureSize (4096);
        addHostileMidi (midi, rng, numSamples);
        setHostileTransport (head, rng);
        if (chance (rng, 3))
            randomiseParameters (p, rng, 1 + below (rng, 8));
        if (chance (rng, 20))
        {
            p.applyPreset (below (rng, numFactoryPresets));
            ++counts.presets;
            checkParameters (p, true, "applyPreset");
        }

        // Only processBlock runs inside the counter's scope; building the buffer, MIDI and
        // transport happens before it and is not counted.
        int64_t allocations = 0;
        {
            AllocationCounter counter;
            p.processBlock (buffer, midi);
            allocations = counter.count();
        }
        check (allocations == 0, "processBlock allocated " + std::to_string (allocations) + " times at "
                                     + std::to_string (rate) + " Hz, " + std::to_string (numSamples) + " samples");
        checkOutput (buffer, numSamples);
        checkParameters (p, false, "processBlock");
        ++counts.blocks;
        counts.samples += numSamples;
    }
}

// ---------------------------------------------------------------------------
// Export folders

struct Scratch
{
    // Each run gets a fresh folder in /tmp named from the process id, so concurrent runs do not
    // collide. Mode 0700 gives the fuzzer an owner-only folder.
    Scratch()
    {
        folder = juce::File ("/tmp").getNonexistentChildFile ("braxel-fuzz-" + juce::String::toHexString ((juce::int64) getpid()), {});
        folder.createDirectory();
        chmod (folder.getFullPathName().toRawUTF8(), 0700);
    }
    ~Scratch() { remove (folder); }

    // Opens the folders a case closed, then removes everything; links are removed, not followed.
    static void remove (const juce::File& f)
    {
        std::error_code error;
        chmod (f.getFullPathName().toRawUTF8(), 0700);
        for (auto& entry : std::filesystem::recursive_directory_iterator (f.getFullPathName().toStdString(), error))
            if (entry.is_directory (error) && ! entry.is_symlink (error))
                chmod (entry.path().c_str(), 0700);
        // remove_all deletes a symlink itself, not its target, so the case-11 link into the
        // scratch folder is removed without touching the folder.
        std::filesystem::remove_all (f.getFullPathName().toStdString(), error);
    }

    juce::File folder;
};

// Each iteration gets its own base folder, and TMPDIR is set to one of 16 hostile or ordinary
// values. own is where a successful export must land: under base when base is usable, otherwise
// under the resolved /tmp.
void fuzzExport (Rng& rng, const Scratch& scratch)
{
    const auto base = scratch.folder.getChildFile ("base-" + juce::String (iteration));
    base.createDirectory();
    const auto ownName = "braxel-" + juce::String ((juce::uint64) geteuid());
    auto own = base.getChildFile (ownName);
    // Whether the root folder of this name existed beforehand is recorded, so the check below
    // fails only if the export created it.
    const auto rootOwn = juce::File ("/").getChildFile (ownName);
    const bool rootOwnBefore = rootOwn.exists();

    // An unusable base gives way to the system's default.
    const auto tmpOwn = juce::File ("/tmp").getLinkedTarget().getChildFile (ownName);
    juce::String tmpdir = base.getFullPathName();
    switch (below (rng, 16))
    {
        case 0: tmpdir = "relative/path"; own = tmpOwn; break;
        case 1: tmpdir = "/"; own = tmpOwn; break;
        case 2: tmpdir = "/tmp/.."; own = tmpOwn; break;
        case 3: tmpdir = base.getFullPathName() + "/../../.."; own = tmpOwn; break;
        case 4: tmpdir = base.getFullPathName() + "/does/not/exist"; own = tmpOwn; break;
        case 5: base.getChildFile ("file").create(); tmpdir = base.getFullPathName() + "/file"; own = tmpOwn; break;
        case 6: tmpdir = "/proc"; own = tmpOwn; break;
        case 7: tmpdir = "/dev/null"; own = tmpOwn; break;
        case 8:
        {
            // A world-writable base stays acceptable only with the sticky bit; without it, the
            // expected folder moves to /tmp.
            const bool sticky = chance (rng, 2);
            chmod (base.getFullPathName().toRawUTF8(), sticky ? 01777 : 0777);
            if (! sticky)
                own = tmpOwn;
            break;
        }
        // The private folder already exists with random permission bits from 0 to 07777, which can
        // include setuid, setgid and sticky bits, and it is still the expected location.
        case 9: own.createDirectory(); chmod (own.getFullPathName().toRawUTF8(), (mode_t) below (rng, 010000)); break;
        case 10: own.create(); break;
        // The private folder's name is a symlink to the scratch folder.
        case 11: symlink (scratch.folder.getFullPathName().toRawUTF8(), own.getFullPathName().toRawUTF8()); break;
        // 3000 "/." components make a very long path that still resolves to base.
        case 12: tmpdir = base.getFullPathName() + juce::String::repeatedString ("/.", 3000); break;
        case 13: chmod (base.getFullPathName().toRawUTF8(), 02775); break; // a group's shared folder
        case 14: // another user's folder; only root can give it away
            if (chown (base.getFullPathName().toRawUTF8(), 4242, 4242) == 0)
                own = tmpOwn;
            break;
        // The default case, reached only by draw 15, adds a trailing "/./", which still names
        // base.
        default: tmpdir = base.getFullPathName() + "/./"; break;
    }
    setenv ("TMPDIR", tmpdir.toRawUTF8(), 1);

    BraxelProcessor p;
    p.applyPreset (below (rng, numFactoryPresets));
    randomiseParameters (p, rng, below (rng, 20));
    // The expected bytes come from a snapshot of the same parameters, written as a type-1 MIDI
    // file.
    ParamSnapshot snap;
    p.makeSnapshot (snap);
    juce::MemoryOutputStream expected;
    makePatternMidiFile (snap).writeTo (expected, 1);

    const auto file = p.exportMidiFile();
    ++counts.exports;
    check (! rootOwn.exists() || rootOwnBefore, "the export made a folder in the root");
    if (file.existsAsFile())
    {
        ++counts.exportsWritten;
        check (file.getParentDirectory() == own, "exported outside the private folder: " + file.getFullPathName().toStdString());
        juce::MemoryBlock bytes;
        file.loadFileAsData (bytes);
        check (bytes == expected.getMemoryBlock(), "the exported bytes differ from the pattern's");
        struct stat info {};
        // lstat does not follow links, so a symlinked own is not a directory here, and the mode
        // must be exactly 0700.
        check (lstat (own.getFullPathName().toRawUTF8(), &info) == 0 && S_ISDIR (info.st_mode) && (info.st_mode & 0777) == 0700,
               "exported into a folder that is not private");
    }
    else
    {
        ++counts.exportsRefused;
        check (file == juce::File(), "a failed export returned a path");
    }
    // Nothing may be written in the scratch folder outside the private folder.
    std::error_code error;
    // Scans the whole scratch folder for leftovers: any name starting with ".BRAXEL" (rfind at
    // position 0 is a prefix test) or an export file outside own. Exports that fell back to /tmp
    // are outside this folder and are not scanned.
    for (auto& entry : std::filesystem::recursive_directory_iterator (scratch.folder.getFullPathName().toStdString(), error))
        if (entry.path().filename().string().rfind (".BRAXEL", 0) == 0
            || (entry.path().filename() == "BRAXEL-ringar.mid" && entry.path().parent_path() != own.getFullPathName().toStdString()))
            fail ("export file left at " + entry.path().string());
    // Unset so later state and processing iterations run with the system default.
    unsetenv ("TMPDIR");
    Scratch::remove (base);
}
} // namespace

int main (int argc, char** argv)
{
    // A non-numeric argument makes strtoull return 0, which is then used as the seed.
    seed = argc > 1 ? std::strtoull (argv[1], nullptr, 10) : 1;
    const int64_t iterations = argc > 2 ? std::strtoll (argv[2], nullptr, 10) : 200;
    // The short pass CI runs keeps each iteration's audio small.
    const bool ci = std::getenv ("BRAXEL_FUZZ_SHORT") != nullptr;
    // Declared before scratch, so the scratch folder is removed before JUCE shuts down.
    juce::ScopedJuceInitialiser_GUI juce;
    const Scratch scratch;

    std::printf ("braxel_fuzz seed %llu, %lld iterations\n", (unsigned long long) seed, (long long) iterations);
    for (iteration = 0; iteration < iterations; ++iteration)
    {
        // Each iteration's generator depends only on the seed and its own number, so iteration 41
        // draws the same values whether or not 0 to 40 ran first.
        Rng rng (splitMix (seed ^ splitMix ((uint64_t) iteration)));
        // A quarter of the iterations fuzz state, a quarter fuzz export and half fuzz processing.
        switch (below (rng, 4))
        {
            case 0: fuzzState (rng); break;
            case 1: fuzzExport (rng, scratch); break;
            default: fuzzProcessing (rng, ci); break;
        }
    }
    std::printf ("passed: %lld state blocks (%lld changed the state), %lld exact round trips, %lld blocks, "
                 "%lld samples, %lld MIDI events, %lld parameter changes, %lld presets, %lld exports "
                 "(%lld written, %lld refused)\n",
                 (long long) counts.stateBlocks, (long long) counts.stateBlocksApplied, (long long) counts.roundTrips,
                 (long long) counts.blocks, (long long) counts.samples, (long long) counts.midiEvents,
                 (long long) counts.parameterChanges, (long long) counts.presets, (long long) counts.exports,
                 (long long) counts.exportsWritten, (long long) counts.exportsRefused);
    // Reached only when every check passed, since fail ends the process with 1.
    return 0;
}
