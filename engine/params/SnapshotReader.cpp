#include "engine/params/SnapshotReader.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

namespace
{
// Parameters clamp their own values, so a raw value out of range or not
// finite can only come from a broken host; it must not reach an undefined
// float-to-integer conversion. Such a value keeps the field's fresh value.
constexpr float conversionLimit = 1.0e6f;

bool usable (float v) noexcept { return std::isfinite (v) && std::abs (v) < conversionLimit; }

// Nearest whole number, halves away from zero.
int32_t whole (float v, int32_t fresh) noexcept { return usable (v) ? (int32_t) std::lround (v) : fresh; }

// Toward zero, as a choice index is taken.
int32_t truncated (float v, int32_t fresh) noexcept { return usable (v) ? (int32_t) v : fresh; }

float real (float v, float fresh) noexcept { return std::isfinite (v) ? v : fresh; }

bool flag (float v, bool fresh) noexcept { return std::isfinite (v) ? v > 0.5f : fresh; }

constexpr int32_t barsOfEttan[] { 0, 1, 2, 4, 8 };

template <typename T, typename Record, typename Row>
T& fieldOf (Record& record, const Row& row) noexcept
{
    // The table test proves that every row's field has the type its reading needs.
    return record.**std::get_if<T Record::*> (&row.field);
}

// Rows are read in table order, so a smith's steps are set before its hits
// are clamped against them.
template <typename Record, typename Row>
void readRow (Record& record, const Row& row, float v) noexcept
{
    const auto low = (int32_t) row.min;
    const auto high = (int32_t) row.max;
    switch (row.reading)
    {
        case Reading::flag: fieldOf<bool> (record, row) = flag (v, fieldOf<bool> (record, row)); break;
        case Reading::whole: fieldOf<int32_t> (record, row) = whole (v, fieldOf<int32_t> (record, row)); break;
        case Reading::wholeInRange:
        {
            auto& f = fieldOf<int32_t> (record, row);
            f = std::clamp (whole (v, f), low, high);
            break;
        }
        case Reading::hitsOfSteps:
            if constexpr (std::is_same_v<Record, SmithSettings>)
            {
                auto& f = fieldOf<int32_t> (record, row);
                f = std::clamp (whole (v, f), 0, record.steg);
            }
            break;
        case Reading::index: fieldOf<int32_t> (record, row) = truncated (v, fieldOf<int32_t> (record, row)); break;
        case Reading::indexInRange:
        {
            auto& f = fieldOf<int32_t> (record, row);
            f = std::clamp (truncated (v, f), low, high);
            break;
        }
        case Reading::barsOfPeriod:
            if (usable (v))
                fieldOf<int32_t> (record, row) = barsOfEttan[std::clamp ((int32_t) v, low, high)];
            break;
        case Reading::real: fieldOf<float> (record, row) = real (v, fieldOf<float> (record, row)); break;
        case Reading::gainOfDecibels:
            if (std::isfinite (v))
                fieldOf<float> (record, row) = juce::Decibels::decibelsToGain (v);
            break;
    }
}
} // namespace

SnapshotReader::SnapshotReader (juce::AudioProcessorValueTreeState& parameters)
{
    for (int i = 0; i < numParams; ++i)
    {
        raw[(size_t) i] = parameters.getRawParameterValue (paramIdAt (i));
        jassert (raw[(size_t) i] != nullptr);
    }
}

ParamSnapshot& SnapshotReader::read (ParamSnapshot& out) const noexcept
{
    out = ParamSnapshot {};
    size_t next = 0;
    const auto value = [&] { return raw[next++]->load (std::memory_order_relaxed); };

    for (auto& smith : out.smiths)
        for (const auto& row : smithParams)
            readRow (smith, row, value());
    for (const auto& row : globalParams)
        readRow (out, row, value());

    jassert (next == raw.size());
    return out;
}
