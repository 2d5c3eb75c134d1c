#include "engine/state/PluginState.h"

#include "engine/state/FactoryPresets.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace
{
constexpr uint32_t xmlMagic = 0x21324356; // "VC2!", as JUCE's wrapper writes it

// The writer never nests deeper than two levels; a block with far more tags
// than a real state could only make JUCE's recursive parser run out of stack.
constexpr int maxTags = 1024;

std::optional<double> parseNumber (const juce::String& text)
{
    const auto s = text.trim().toStdString();
    double value = 0.0;
    const auto* end = s.data() + s.size();
    const auto [ptr, ec] = std::from_chars (s.data(), end, value);
    if (ec != std::errc() || ptr != end || ! std::isfinite (value))
        return std::nullopt;
    return value;
}

// Well-formed UTF-8 (no overlong forms, surrogates or values above U+10FFFF).
// JUCE's own check lets a lead byte pass without its continuation bytes.
bool isWellFormedUtf8 (const char* text, int length)
{
    const auto* p = reinterpret_cast<const uint8_t*> (text);
    const auto* end = p + length;
    const auto continuation = [&] (const uint8_t* q, uint8_t low, uint8_t high) {
        return q < end && *q >= low && *q <= high;
    };
    while (p < end)
    {
        const auto b = *p;
        int extra = 0;
        uint8_t low = 0x80, high = 0xbf;
        if (b < 0x80)
            extra = 0;
        else if (b >= 0xc2 && b <= 0xdf)
            extra = 1;
        else if (b >= 0xe0 && b <= 0xef)
        {
            extra = 2;
            low = b == 0xe0 ? 0xa0 : 0x80;
            high = b == 0xed ? 0x9f : 0xbf;
        }
        else if (b >= 0xf0 && b <= 0xf4)
        {
            extra = 3;
            low = b == 0xf0 ? 0x90 : 0x80;
            high = b == 0xf4 ? 0x8f : 0xbf;
        }
        else
            return false;

        ++p;
        for (int i = 0; i < extra; ++i, ++p)
            if (! continuation (p, i == 0 ? low : 0x80, i == 0 ? high : 0xbf))
                return false;
    }
    return true;
}

// Unwraps the XML text as JUCE's getXmlFromBinary does, but refuses what that
// would only assert on (broken UTF-8, read past a truncated sequence) and
// what JUCE's parser handles badly: document types, whose entities can expand
// without bound, and deep nesting.
std::unique_ptr<juce::XmlElement> unwrap (const void* data, int sizeInBytes)
{
    if (data == nullptr || sizeInBytes <= 8 || sizeInBytes > maxStateBytes)
        return {};
    const auto* bytes = static_cast<const char*> (data);
    if (juce::ByteOrder::littleEndianInt (bytes) != xmlMagic)
        return {};
    const auto declared = (int) juce::ByteOrder::littleEndianInt (bytes + 4);
    if (declared <= 0)
        return {};

    const char* text = bytes + 8;
    int length = std::min (sizeInBytes - 8, declared);
    // JUCE's strings end at the first NUL, so nothing after one is read.
    length = (int) (std::find (text, text + length, '\0') - text);
    if (! isWellFormedUtf8 (text, length))
        return {};

    int tags = 0;
    for (int i = 0; i < length; ++i)
    {
        if (text[i] != '<')
            continue;
        if ((i + 1 < length && text[i + 1] == '!') || ++tags > maxTags)
            return {};
    }
    return juce::parseXML (juce::String::fromUTF8 (text, length));
}

int32_t presetOf (const juce::XmlElement& root)
{
    if (! root.hasAttribute ("preset"))
        return -1;
    const auto number = parseNumber (root.getStringAttribute ("preset"));
    if (! number || *number < -1.0 || *number >= (double) numFactoryPresets
        || ! juce::exactlyEqual (std::trunc (*number), *number))
        return -1;
    return (int32_t) *number;
}

std::optional<float> legalValue (const juce::RangedAudioParameter& parameter, const juce::String& text)
{
    const auto number = parseNumber (text);
    if (! number)
        return std::nullopt;
    const auto& range = parameter.getNormalisableRange();
    // Clamp while still in double, so a huge number cannot become an infinite float.
    const auto clamped = (float) std::clamp (*number, (double) range.start, (double) range.end);
    return parameter.convertFrom0to1 (parameter.convertTo0to1 (clamped));
}
// The tree keeps its values as doubles that it also compares approximately
// (and the adapter flushes into it only what it takes as a change), so a
// value next to the one it held, or a tiny one next to zero, can be missing
// from it. The raw values are what the forge plays; the copy is given those,
// bit for bit.
void writeExactValues (juce::AudioProcessorValueTreeState& parameters, juce::ValueTree& copy)
{
    static const juce::Identifier valueId ("value");
    for (auto child : copy)
    {
        const auto* rawValue = parameters.getRawParameterValue (child.getProperty ("id").toString());
        if (rawValue == nullptr || ! child.hasProperty (valueId))
            continue;
        const auto value = (double) rawValue->load();
        if (juce::exactlyEqual ((double) child.getProperty (valueId), value))
            continue;
        // Removed first, since setProperty would take the two as equal. "value"
        // is the last attribute, so its place in the text does not move.
        child.removeProperty (valueId, nullptr);
        child.setProperty (valueId, value, nullptr);
    }
}
} // namespace

void writePluginState (juce::AudioProcessorValueTreeState& parameters, const std::atomic<int32_t>& currentPreset,
                       juce::MemoryBlock& destination)
{
    auto state = parameters.copyState();
    writeExactValues (parameters, state);
    // Read after copyState has released the tree's lock.
    state.setProperty ("preset", (int) currentPreset.load(), nullptr);
    if (const auto xml = state.createXml())
        juce::AudioProcessor::copyXmlToBinary (*xml, destination);
}

std::optional<DecodedState> decodePluginState (const juce::AudioProcessorValueTreeState& parameters,
                                               const void* data, int sizeInBytes) noexcept
{
    try
    {
        const auto root = unwrap (data, sizeInBytes);
        // Tag names compare exactly; JUCE's hasTagName ignores case.
        if (root == nullptr || root->getTagName() != parameters.state.getType().toString())
            return std::nullopt;

        DecodedState decoded;
        decoded.preset = presetOf (*root);
        for (int i = 0; i < numParams; ++i)
        {
            const auto id = paramIdAt (i);
            const auto* parameter = parameters.getParameter (id);
            // The first "PARAM" with the id wins; other tags are not looked at.
            const juce::XmlElement* child = nullptr;
            for (auto* c : root->getChildIterator())
                if (c->getTagName() == "PARAM" && c->getStringAttribute ("id") == id)
                {
                    child = c;
                    break;
                }
            if (parameter != nullptr && child != nullptr && child->hasAttribute ("value"))
                decoded.values[(size_t) i] = legalValue (*parameter, child->getStringAttribute ("value"));
        }
        return decoded;
    }
    catch (...)
    {
        return std::nullopt;
    }
}
