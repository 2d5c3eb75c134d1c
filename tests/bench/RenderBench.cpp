// Offline render benchmark: drives BraxelProcessor::processBlock as a host
// would and reports, per scenario and sample rate, the real-time factor, the
// worst block against its time budget, how many voices and modes sounded, and
// how the engine compares with a bare loop of the same number of mode updates.
// A checksum of every output sample shows whether a change to the engine kept
// its output bit for bit.
//
//   braxel_bench [seconds of measured audio per run, default 6] [only scenarios whose name contains this]

#include "support/TestPlayHead.h"
#include "engine/BraxelProcessor.h"
#include "engine/params/ChoiceLists.h"
#include "engine/params/ParameterIds.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <juce_events/juce_events.h>
#include <vector>

namespace
{
using Clock = std::chrono::steady_clock;

constexpr int blockSize = 512;
constexpr double warmUpSeconds = 2.0;

struct Scenario
{
    const char* name;
    double bpm;
    std::function<void (BraxelProcessor&)> setUp;
    bool keyboard; // keep the keyboard voices busy with held chords
};

void setRaw (BraxelProcessor& p, const juce::String& id, float raw)
{
    if (auto* param = p.parameters.getParameter (id))
        param->setValueNotifyingHost (param->convertTo0to1 (raw));
    else
        std::fprintf (stderr, "no parameter %s\n", id.toRawUTF8());
}

float choiceIndex (const juce::StringArray& list, const char* utf8)
{
    const int index = list.indexOf (juce::String::fromUTF8 (utf8));
    if (index < 0)
        std::fprintf (stderr, "no choice %s\n", utf8);
    return (float) std::max (0, index);
}

// Every smith on, striking all 16 of 16 steps at 1/32 with the heaviest
// materials and the longest hammers, bouncing and chaining, every bus stage up.
void worstCase (BraxelProcessor& p)
{
    const char* materials[] = { "ACKORD", "PL\xc3\x85T", "ACKORD", "PL\xc3\x85T" };
    const char* hammers[] = { "B\xc3\x84LG", "GNISTA", "GNISTA", "B\xc3\x84LG" };
    for (int s = 0; s < 4; ++s)
    {
        const auto id = [s] (const char* suffix) { return smithParamId (s, suffix); };
        setRaw (p, id ("on"), 1.0f);
        setRaw (p, id ("steg"), 16.0f);
        setRaw (p, id ("slag"), 16.0f);
        setRaw (p, id ("takt"), choiceIndex (rateNames(), "1/32"));
        setRaw (p, id ("mat"), choiceIndex (materialNames(), materials[s]));
        setRaw (p, id ("ham"), choiceIndex (hammerNames(), hammers[s]));
        for (const char* full : { "klang", "ljus", "studs", "kedja" })
            setRaw (p, id (full), 1.0f);
    }
    setRaw (p, "ackord", choiceIndex (chordNames(), "Moll11"));
    setRaw (p, "kaos", 0.0f);
    for (const char* full : { "sympati", "gnistor", "sub", "glod", "eko", "rum" })
        setRaw (p, full, 1.0f);
    setRaw (p, "keys", choiceIndex (keyModeNames(), "SPELA"));
}

// The engine's voices, once it has them; -1 while the stand-in has none.
template <typename Engine>
void countVoices (const Engine& engine, double& voices, double& modes)
{
    if constexpr (requires { engine.voices[0].sounding; engine.voices[0].modeCount; })
    {
        voices = 0.0;
        modes = 0.0;
        for (const auto& v : engine.voices)
            if (v.sounding)
            {
                voices += 1.0;
                modes += (double) v.modeCount;
            }
    }
    else
    {
        voices = -1.0;
        modes = -1.0;
    }
}

// The bare cost of the modal synthesis: per sample, `modes` complex rotations
// spread over 32 voices of 28 modes, nothing else.
double referenceSeconds (const std::vector<std::pair<int, int>>& blocks)
{
    constexpr int maxModes = 32 * 28;
    static float rotCos[maxModes], rotSin[maxModes], re[maxModes], im[maxModes];
    for (int m = 0; m < maxModes; ++m)
    {
        const float w = 0.001f * (float) (m + 1);
        rotCos[m] = std::cos (w) * 0.99999f;
        rotSin[m] = std::sin (w) * 0.99999f;
        re[m] = 0.1f;
        im[m] = 0.0f;
    }

    float sink = 0.0f;
    const auto start = Clock::now();
    for (const auto& [samples, modes] : blocks)
    {
        const int count = std::min (modes, maxModes);
        for (int i = 0; i < samples; ++i)
        {
            float out = 0.0f;
            for (int m = 0; m < count; ++m)
            {
                const float r = rotCos[m] * re[m] - rotSin[m] * im[m];
                const float j = rotCos[m] * im[m] + rotSin[m] * re[m];
                re[m] = r;
                im[m] = j;
                out += j;
            }
            sink += out;
        }
    }
    const double seconds = std::chrono::duration<double> (Clock::now() - start).count();
    volatile float keep = sink;
    (void) keep;
    return seconds;
}

struct Result
{
    double rtf = 0.0, worstBlockPercent = 0.0, meanVoices = -1.0, meanModes = -1.0, engineOverReference = -1.0;
    uint32_t checksum = 2166136261u;
};

Result run (const Scenario& scenario, double sampleRate, double measuredSeconds)
{
    BraxelProcessor processor;
    if (scenario.setUp)
        scenario.setUp (processor);

    TestPlayHead head;
    processor.setPlayHead (&head);
    processor.setRateAndBufferSizeDetails (sampleRate, blockSize);
    processor.prepareToPlay (sampleRate, blockSize);

    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;
    const int warmUpBlocks = (int) std::ceil (warmUpSeconds * sampleRate / blockSize);
    const int measuredBlocks = (int) std::ceil (measuredSeconds * sampleRate / blockSize);
    // Keyboard chords are struck again every half second, so voices 24..31 never rest.
    const int keyEvery = std::max (1, (int) (0.5 * sampleRate / blockSize));

    uint32_t checksum = 2166136261u;
    double ppq = 0.0, seconds = 0.0, worst = 0.0, voiceSum = 0.0, modeSum = 0.0;
    std::vector<std::pair<int, int>> modeBlocks;
    modeBlocks.reserve ((size_t) measuredBlocks);
    const double budget = blockSize / sampleRate;

    for (int b = 0; b < warmUpBlocks + measuredBlocks; ++b)
    {
        midi.clear();
        if (scenario.keyboard && b % keyEvery == 0)
            for (int n = 0; n < 8; ++n)
            {
                midi.addEvent (juce::MidiMessage::noteOff (1, 60 + n), 0);
                midi.addEvent (juce::MidiMessage::noteOn (1, 60 + n, (juce::uint8) 110), 1);
            }
        head.position = TestPlayHead::playing (scenario.bpm, ppq);

        const auto start = Clock::now();
        processor.processBlock (buffer, midi);
        const double took = std::chrono::duration<double> (Clock::now() - start).count();
        ppq += blockSize * scenario.bpm / 60.0 / sampleRate;

        for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
            for (int i = 0; i < blockSize; ++i)
            {
                uint32_t bits;
                const float sample = buffer.getSample (ch, i);
                std::memcpy (&bits, &sample, sizeof bits);
                checksum = (checksum ^ bits) * 16777619u;
            }

        if (b < warmUpBlocks)
            continue;
        seconds += took;
        worst = std::max (worst, took);
        double voices = 0.0, modes = 0.0;
        countVoices (processor.engine, voices, modes);
        voiceSum += voices;
        modeSum += modes;
        modeBlocks.emplace_back (blockSize, (int) std::lround (std::max (0.0, modes)));
    }

    Result r;
    r.checksum = checksum;
    const double audio = measuredBlocks * budget;
    r.rtf = seconds / audio;
    r.worstBlockPercent = 100.0 * worst / budget;
    if (voiceSum >= 0.0)
    {
        r.meanVoices = voiceSum / measuredBlocks;
        r.meanModes = modeSum / measuredBlocks;
        const double reference = referenceSeconds (modeBlocks);
        if (reference > 0.0)
            r.engineOverReference = seconds / reference;
    }
    return r;
}
} // namespace

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juce;
    const double measuredSeconds = argc > 1 ? std::max (0.5, std::atof (argv[1])) : 6.0;

    const std::vector<Scenario> scenarios {
        { "preset 0", 128.0, nullptr, false },
        { "worst case", 400.0, worstCase, true },
        { "worst + hardning 1", 400.0, [] (BraxelProcessor& p) { worstCase (p); setRaw (p, "hardning", 1.0f); }, true },
        { "worst + glid 1", 400.0,
          [] (BraxelProcessor& p)
          {
              worstCase (p);
              for (int s = 0; s < 4; ++s)
                  setRaw (p, smithParamId (s, "glid"), 1.0f);
          },
          true },
    };

    std::printf ("block %d samples, %.1f s measured after %.1f s warm-up; targets: worst case RTF <= 0.10 @48k, "
                 "<= 0.40 @192k, engine/reference <= 1.5, worst block @48k <= 25%%\n",
                 blockSize, measuredSeconds, warmUpSeconds);
    std::printf ("%-20s %8s %8s %12s %8s %8s %10s %10s\n", "scenario", "rate", "RTF", "worst block", "voices", "modes",
                 "eng/ref", "checksum");
    const std::string only = argc > 2 ? argv[2] : "";
    for (const auto& scenario : scenarios)
        if (only.empty() || std::string (scenario.name).find (only) != std::string::npos)
        for (const double rate : { 44100.0, 48000.0, 96000.0, 192000.0 })
        {
            const auto r = run (scenario, rate, measuredSeconds);
            char ratio[32] = "n/a", voices[32] = "n/a", modes[32] = "n/a";
            if (r.meanVoices >= 0.0)
            {
                std::snprintf (voices, sizeof voices, "%.1f", r.meanVoices);
                std::snprintf (modes, sizeof modes, "%.1f", r.meanModes);
            }
            if (r.engineOverReference >= 0.0)
                std::snprintf (ratio, sizeof ratio, "%.2f", r.engineOverReference);
            std::printf ("%-20s %7.1fk %8.4f %11.1f%% %8s %8s %10s   %08x\n", scenario.name, rate / 1000.0, r.rtf,
                         r.worstBlockPercent, voices, modes, ratio, (unsigned) r.checksum);
            std::fflush (stdout);
        }
    return 0;
}
