#include "engine/params/SnapshotReader.h"

#include <cmath>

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

    for (auto& s : out.smiths)
    {
        // Layout order: on steg slag vrid takt mat ham toner omf okt klang ljus studs kedja lag glid pan niva.
        s.on = flag (value(), s.on);
        s.steg = std::clamp (whole (value(), s.steg), 1, 16);
        s.slag = std::clamp (whole (value(), s.slag), 0, s.steg);
        s.vrid = whole (value(), s.vrid);
        s.takt = truncated (value(), s.takt);
        s.mat = std::clamp (truncated (value(), s.mat), 0, 5);
        s.ham = std::clamp (truncated (value(), s.ham), 0, 3);
        s.toner = whole (value(), s.toner);
        s.omf = whole (value(), s.omf);
        s.okt = whole (value(), s.okt);
        s.klang = real (value(), s.klang);
        s.ljus = real (value(), s.ljus);
        s.studs = real (value(), s.studs);
        s.kedja = real (value(), s.kedja);
        s.lag = truncated (value(), s.lag);
        s.glid = real (value(), s.glid);
        s.pan = real (value(), s.pan);
        s.niva = real (value(), s.niva);
    }

    out.skala = truncated (value(), out.skala);
    out.grund = truncated (value(), out.grund);
    out.ackord = truncated (value(), out.ackord);
    const auto ettan = value();
    if (usable (ettan))
        out.ettanBars = barsOfEttan[std::clamp ((int32_t) ettan, 0, 4)];
    out.keys = truncated (value(), out.keys);
    out.spel = truncated (value(), out.spel);
    out.seed = whole (value(), out.seed);
    out.dejavu = real (value(), out.dejavu);
    out.kaos = real (value(), out.kaos);
    out.harda = flag (value(), out.harda);
    out.sympati = real (value(), out.sympati);
    out.gnistor = real (value(), out.gnistor);
    out.hardning = real (value(), out.hardning);
    out.rost = real (value(), out.rost);
    out.sub = real (value(), out.sub);
    out.hammare = real (value(), out.hammare);
    out.glod = real (value(), out.glod);
    out.eko = real (value(), out.eko);
    out.ekotid = truncated (value(), out.ekotid);
    out.rum = real (value(), out.rum);
    const auto volym = value();
    if (std::isfinite (volym))
        out.volymGain = juce::Decibels::decibelsToGain (volym);

    jassert (next == raw.size());
    return out;
}
