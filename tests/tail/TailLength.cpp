// Measures how long the forge rings on after the host's transport stops: for
// every factory preset and for the loudest settings, it plays a while, stops,
// and reports the peak level from 6 s after the stop onwards, the time the
// output needs to fall below -96 dBFS for good, and the time to exact zero.
// The figure getTailLengthSeconds reports must cover the worst of them.
//
//   braxel_tail [sample rate, default 48000] [seconds played before the stop, default 16] [only cases whose name contains this]

#include "support/ExactFloat.h"
#include "support/LoudestSettings.h"
#include "support/TestPlayHead.h"
#include "engine/BraxelProcessor.h"
#include "engine/state/FactoryPresets.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace
{
constexpr int blockSize = 512;
constexpr double maxTailSeconds = 600.0;
// The output counts as over once it has stayed at exact zero this long.
constexpr double silenceToEnd = 2.0;
const float floorLevel = std::pow (10.0f, -96.0f / 20.0f);

struct Tail
{
    float peakAfter6 = 0.0f;  // from 6 s after the stop to the end
    double belowFloor = 0.0;  // seconds after the stop from which every sample is below -96 dBFS
    double exactZero = -1.0;  // seconds after the stop from which every sample is 0; -1 if never
};

Tail measure (const std::function<void (BraxelProcessor&)>& setUp, double bpm, double sampleRate, double playSeconds)
{
    BraxelProcessor p;
    setUp (p);
    TestPlayHead head;
    p.setPlayHead (&head);
    p.setRateAndBufferSizeDetails (sampleRate, blockSize);
    p.prepareToPlay (sampleRate, blockSize);
    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;

    double ppq = 0.0;
    const auto playBlocks = (int64_t) std::ceil (playSeconds * sampleRate / blockSize);
    for (int64_t b = 0; b < playBlocks; ++b)
    {
        head.position = TestPlayHead::playing (bpm, ppq);
        p.processBlock (buffer, midi);
        ppq += blockSize * bpm / 60.0 / sampleRate;
    }

    juce::AudioPlayHead::PositionInfo stopped;
    stopped.setBpm (bpm);
    stopped.setIsPlaying (false);
    head.position = stopped;

    Tail tail;
    int64_t lastLoud = -1, lastNonZero = -1, n = 0;
    const auto six = (int64_t) (6.0 * sampleRate);
    const auto end = (int64_t) (maxTailSeconds * sampleRate);
    const auto quietEnough = (int64_t) (silenceToEnd * sampleRate);
    while (n < end && (lastNonZero < 0 || n - lastNonZero < quietEnough || n < six))
    {
        p.processBlock (buffer, midi);
        for (int i = 0; i < blockSize; ++i, ++n)
            for (int c = 0; c < 2; ++c)
            {
                const auto level = std::abs (buffer.getSample (c, i));
                if (! isZero (level))
                    lastNonZero = n;
                if (level >= floorLevel)
                    lastLoud = n;
                if (n >= six)
                    tail.peakAfter6 = std::max (tail.peakAfter6, level);
            }
    }
    tail.belowFloor = (double) (lastLoud + 1) / sampleRate;
    if (n - lastNonZero >= quietEnough)
        tail.exactZero = (double) (lastNonZero + 1) / sampleRate;
    return tail;
}

double decibels (float level) { return level > 0.0f ? 20.0 * std::log10 ((double) level) : -INFINITY; }
} // namespace

int main (int argc, char** argv)
{
    const double sampleRate = argc > 1 ? std::atof (argv[1]) : 48000.0;
    const double playSeconds = argc > 2 ? std::atof (argv[2]) : 16.0;
    juce::ScopedJuceInitialiser_GUI juce;

    struct Case
    {
        std::string name;
        std::function<void (BraxelProcessor&)> setUp;
        double bpm = 120.0;
    };
    std::vector<Case> cases;
    for (int i = 0; i < numFactoryPresets; ++i)
        cases.push_back ({ "preset " + std::to_string (i), [i] (BraxelProcessor& p) { p.applyPreset (i); } });
    for (const char* material : { "ACKORD", "PL\xc3\x85T", "KEDJA", "ST\xc3\x85L", "GJUTJ\xc3\x84RN", "R\xc3\x96R" })
        cases.push_back ({ std::string ("loudest, ") + material, [material] (BraxelProcessor& p) { setLoudest (p, material); } });
    // The slowest tempo stretches the echo to its 2 s cap, so it repeats, and fades, least often.
    for (const char* material : { "ACKORD", "PL\xc3\x85T", "KEDJA" })
        cases.push_back ({ std::string ("loudest 20 BPM, ") + material,
                           [material] (BraxelProcessor& p) { setLoudest (p, material); }, 20.0 });

    std::printf ("%.0f Hz, %.0f s played (120 BPM unless named), then stopped; tail length reported: %.1f s\n",
                 sampleRate, playSeconds, BraxelProcessor().getTailLengthSeconds());
    std::printf ("%-22s %18s %20s %16s\n", "case", "peak 6 s on (dBFS)", "below -96 dBFS (s)", "exact zero (s)");
    Tail worst;
    std::string worstName;
    const std::string only = argc > 3 ? argv[3] : "";
    for (const auto& c : cases)
    {
        if (c.name.find (only) == std::string::npos)
            continue;
        const auto t = measure (c.setUp, c.bpm, sampleRate, playSeconds);
        std::printf ("%-22s %18.1f %20.2f %16.2f\n", c.name.c_str(), decibels (t.peakAfter6), t.belowFloor, t.exactZero);
        std::fflush (stdout);
        if (t.belowFloor > worst.belowFloor)
        {
            worst = t;
            worstName = c.name;
        }
    }
    std::printf ("worst: %s, below -96 dBFS after %.2f s\n", worstName.c_str(), worst.belowFloor);
    return 0;
}
