// Offline render benchmark: drives BraxelProcessor::processBlock as a host
// would and reports, per scenario and sample rate:
//   - the busy phase: real-time factor (from the mean), median and worst block,
//     how many voices and modes sounded, and CPU cycles per mode per sample
//     against a clock measured on this machine;
// All times are the thread's CPU time, so a block that waits for a core on a
// busy machine is not charged for the wait. Reading that clock is a system
// call (over a microsecond on a virtual machine, as much as an idle block
// costs), so its own time, measured at start-up, is taken off every block.
//   - the idle phase that follows (transport stopped, keys released), timed
//     only once the output has stayed exactly zero for three seconds;
//   - the smiths-off phase after that (transport playing, every smith off),
//     timed the same way;
//   - heap allocations inside processBlock over all three phases (must be 0).
// The checksum covers every output sample of the busy phase, so it shows
// whether a change to the engine kept its output bit for bit.
//
//   braxel_bench [seconds of measured audio per run, default 6] [only scenarios whose name contains this]

#include "support/TestPlayHead.h"
#include "engine/BraxelProcessor.h"
#include "engine/SimdLanes.h"
#include "engine/params/ChoiceLists.h"
#include "engine/params/ParameterIds.h"

#include <algorithm>
#include <ctime>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <new>
#include <string>
#include <juce_events/juce_events.h>
#include <vector>

namespace
{
// processBlock runs on this thread only; every operator new on it is counted
// while `countAllocations` is set.
thread_local bool countAllocations = false;
thread_local int64_t allocationCount = 0;
} // namespace

void* operator new (std::size_t size)
{
    if (countAllocations)
        ++allocationCount;
    if (void* p = std::malloc (size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}

void* operator new[] (std::size_t size)
{
    return operator new (size);
}

void operator delete (void* p) noexcept { std::free (p); }
void operator delete[] (void* p) noexcept { std::free (p); }
void operator delete (void* p, std::size_t) noexcept { std::free (p); }
void operator delete[] (void* p, std::size_t) noexcept { std::free (p); }

namespace
{
// CPU time of this thread: on a shared machine the time the thread spends
// waiting for a core is not the engine's cost.
double threadSeconds()
{
    timespec ts {};
    clock_gettime (CLOCK_THREAD_CPUTIME_ID, &ts);
    return (double) ts.tv_sec + 1e-9 * (double) ts.tv_nsec;
}

// The least time between two back-to-back reads of the clock: what timing a
// block adds to it.
double measureClockRead()
{
    double best = 1.0;
    for (int i = 0; i < 2000; ++i)
    {
        const double a = threadSeconds();
        const double b = threadSeconds();
        best = std::min (best, b - a);
    }
    return std::max (0.0, best);
}

const double clockRead = measureClockRead();

constexpr int blockSize = 512;
constexpr double warmUpSeconds = 2.0;
constexpr double silenceSeconds = 3.0;     // exact zeros needed before an idle phase is timed
constexpr double maxDecaySeconds = 120.0;  // give up on an idle phase that never falls silent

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

// Core clock in Hz, from a chain of dependent integer adds (one per cycle on
// any x86-64 core since long ago). Unlike the time-stamp counter this follows
// the clock the core really runs at, turbo included.
double measureClockHz()
{
#if defined(__x86_64__)
    constexpr int64_t rounds = 20'000'000; // 16 adds each
    double best = 0.0;
    for (int attempt = 0; attempt < 5; ++attempt)
    {
        uint64_t x = 0;
        const double start = threadSeconds();
        for (int64_t i = 0; i < rounds; ++i)
            asm volatile ("add $1, %0\n\tadd $1, %0\n\tadd $1, %0\n\tadd $1, %0\n\t"
                          "add $1, %0\n\tadd $1, %0\n\tadd $1, %0\n\tadd $1, %0\n\t"
                          "add $1, %0\n\tadd $1, %0\n\tadd $1, %0\n\tadd $1, %0\n\t"
                          "add $1, %0\n\tadd $1, %0\n\tadd $1, %0\n\tadd $1, %0"
                          : "+r"(x));
        const double seconds = threadSeconds() - start;
        if (seconds > 0.0)
            best = std::max (best, (double) x / seconds);
    }
    return best;
#else
    return 0.0;
#endif
}

// The timed blocks of one phase. The figure per block is the median: on a
// shared machine a block that loses the core to another process is an
// outlier, not the cost of the block.
struct Phase
{
    std::vector<double> took; // processBlock CPU seconds per timed block
    bool fellSilent = true;

    double microsPerBlock() const
    {
        if (took.empty() || ! fellSilent)
            return -1.0;
        auto sorted = took;
        std::nth_element (sorted.begin(), sorted.begin() + (std::ptrdiff_t) (sorted.size() / 2), sorted.end());
        return 1e6 * sorted[sorted.size() / 2];
    }
};

struct Result
{
    double rtf = 0.0, worstBlockPercent = 0.0, meanVoices = -1.0, meanModes = -1.0, cyclesPerModeSample = -1.0;
    Phase busy, idle, smithsOff;
    int64_t allocations = 0;
    uint32_t checksum = 2166136261u;
};

class Host
{
public:
    Host (const Scenario& scenario, double rate) : sampleRate (rate), bpm (scenario.bpm)
    {
        if (scenario.setUp)
            scenario.setUp (processor);
        processor.setPlayHead (&head);
        processor.setRateAndBufferSizeDetails (sampleRate, blockSize);
        processor.prepareToPlay (sampleRate, blockSize);
    }

    // One block; returns its processBlock time. Output is left in `buffer`.
    double block (bool playing)
    {
        if (playing)
            head.position = TestPlayHead::playing (bpm, ppq);
        else
        {
            juce::AudioPlayHead::PositionInfo stopped;
            stopped.setBpm (bpm);
            stopped.setIsPlaying (false);
            stopped.setPpqPosition (ppq);
            head.position = stopped;
        }

        countAllocations = true;
        const double start = threadSeconds();
        processor.processBlock (buffer, midi);
        const double took = std::max (0.0, threadSeconds() - start - clockRead);
        countAllocations = false;
        if (playing)
            ppq += blockSize * bpm / 60.0 / sampleRate;
        midi.clear();
        return took;
    }

    bool outputIsZero() const
    {
        for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
            for (int i = 0; i < blockSize; ++i)
            {
                uint32_t bits;
                const float sample = buffer.getSample (ch, i);
                std::memcpy (&bits, &sample, sizeof bits);
                if (bits != 0)
                    return false;
            }
        return true;
    }

    // Runs until the output has been exactly +0 for `silenceSeconds`, then
    // times `seconds` of blocks.
    Phase quietPhase (bool playing, double seconds)
    {
        Phase phase;
        const int needed = (int) std::ceil (silenceSeconds * sampleRate / blockSize);
        const int limit = (int) std::ceil (maxDecaySeconds * sampleRate / blockSize);
        int zeroBlocks = 0;
        for (int b = 0; zeroBlocks < needed; ++b)
        {
            if (b >= limit)
            {
                phase.fellSilent = false;
                return phase;
            }
            block (playing);
            zeroBlocks = outputIsZero() ? zeroBlocks + 1 : 0;
        }

        const int blocks = (int) std::ceil (seconds * sampleRate / blockSize);
        phase.took.reserve ((size_t) blocks);
        for (int b = 0; b < blocks; ++b)
        {
            phase.took.push_back (block (playing));
            phase.fellSilent = phase.fellSilent && outputIsZero();
        }
        return phase;
    }

    BraxelProcessor processor;
    TestPlayHead head;
    juce::AudioBuffer<float> buffer { 2, blockSize };
    juce::MidiBuffer midi;
    double sampleRate, bpm, ppq = 0.0;
};

Result run (const Scenario& scenario, double sampleRate, double measuredSeconds, double clockHz)
{
    Host host (scenario, sampleRate);
    auto& buffer = host.buffer;

    const int warmUpBlocks = (int) std::ceil (warmUpSeconds * sampleRate / blockSize);
    const int measuredBlocks = (int) std::ceil (measuredSeconds * sampleRate / blockSize);
    // Keyboard chords are struck again every half second, so voices 24..31 never rest.
    const int keyEvery = std::max (1, (int) (0.5 * sampleRate / blockSize));

    Result r;
    r.busy.took.reserve ((size_t) measuredBlocks);
    uint32_t checksum = 2166136261u;
    double seconds = 0.0, worst = 0.0, voiceSum = 0.0, modeSum = 0.0;
    const double budget = blockSize / sampleRate;

    allocationCount = 0;
    for (int b = 0; b < warmUpBlocks + measuredBlocks; ++b)
    {
        if (scenario.keyboard && b % keyEvery == 0)
            for (int n = 0; n < 8; ++n)
            {
                host.midi.addEvent (juce::MidiMessage::noteOff (1, 60 + n), 0);
                host.midi.addEvent (juce::MidiMessage::noteOn (1, 60 + n, (juce::uint8) 110), 1);
            }

        const double took = host.block (true);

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
        r.busy.took.push_back (took);
        worst = std::max (worst, took);
        double voices = 0.0, modes = 0.0;
        countVoices (host.processor.engine, voices, modes);
        voiceSum += voices;
        modeSum += modes;
    }

    r.checksum = checksum;
    const double audio = measuredBlocks * budget;
    r.rtf = seconds / audio;
    r.worstBlockPercent = 100.0 * worst / budget;
    if (voiceSum >= 0.0)
    {
        r.meanVoices = voiceSum / measuredBlocks;
        r.meanModes = modeSum / measuredBlocks;
        if (r.meanModes > 0.0 && clockHz > 0.0)
            r.cyclesPerModeSample = 1e-6 * r.busy.microsPerBlock() * clockHz / (r.meanModes * blockSize);
    }

    // Idle: the host stops and every key is let go.
    if (scenario.keyboard)
        for (int n = 0; n < 8; ++n)
            host.midi.addEvent (juce::MidiMessage::noteOff (1, 60 + n), 0);
    r.idle = host.quietPhase (false, measuredSeconds);

    // Smiths off: the host plays on with every smith switched off.
    for (int s = 0; s < 4; ++s)
        setRaw (host.processor, smithParamId (s, "on"), 0.0f);
    r.smithsOff = host.quietPhase (true, measuredSeconds);

    r.allocations = allocationCount;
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

    const double clockHz = measureClockHz();
    std::printf ("block %d samples, %.1f s measured after %.1f s warm-up; idle and smiths-off timed after %.0f s of "
                 "exact zeros; us = median per block; core clock %.2f GHz; %.2f us of clock read taken off each block; "
                 "%s build of the vector kernels\n",
                 blockSize, measuredSeconds, warmUpSeconds, silenceSeconds, clockHz * 1e-9, clockRead * 1e6,
                 simd::activePath() == simd::Path::avx2 ? "AVX2" : "baseline");
    std::printf ("targets: idle/busy <= 1%%, off/busy <= 5%%, worst case RTF <= 0.10 @48k, <= 0.40 @192k, "
                 "worst block @48k <= 25%%, no allocation\n");
    std::printf ("%-20s %7s %7s %7s %8s %8s %7s %8s %7s %6s %6s %7s %6s %9s\n", "scenario", "rate", "RTF", "worst",
                 "busy us", "idle us", "idle/b", "off us", "off/b", "voices", "modes", "cyc/m-s", "allocs",
                 "checksum");
    const std::string only = argc > 2 ? argv[2] : "";
    for (const auto& scenario : scenarios)
        if (only.empty() || std::string (scenario.name).find (only) != std::string::npos)
        for (const double rate : { 44100.0, 48000.0, 96000.0, 192000.0 })
        {
            const auto r = run (scenario, rate, measuredSeconds, clockHz);
            const auto text = [] (char (&out)[32], double value, const char* format)
            {
                if (value >= 0.0)
                    std::snprintf (out, sizeof out, format, value);
                else
                    std::snprintf (out, sizeof out, "n/a");
            };
            const double busy = r.busy.microsPerBlock(), idle = r.idle.microsPerBlock(), off = r.smithsOff.microsPerBlock();
            char busyText[32], idleText[32], offText[32], idleRatio[32], offRatio[32], voices[32], modes[32], cycles[32];
            text (busyText, busy, "%.1f");
            text (idleText, idle, "%.2f");
            text (offText, off, "%.2f");
            text (idleRatio, idle >= 0.0 && busy > 0.0 ? 100.0 * idle / busy : -1.0, "%.2f%%");
            text (offRatio, off >= 0.0 && busy > 0.0 ? 100.0 * off / busy : -1.0, "%.2f%%");
            text (voices, r.meanVoices, "%.1f");
            text (modes, r.meanModes, "%.1f");
            text (cycles, r.cyclesPerModeSample, "%.2f");
            std::printf ("%-20s %6.1fk %7.4f %6.1f%% %8s %8s %7s %8s %7s %6s %6s %7s %6lld   %08x\n", scenario.name,
                         rate / 1000.0, r.rtf, r.worstBlockPercent, busyText, idleText, idleRatio, offText, offRatio,
                         voices, modes, cycles, (long long) r.allocations, (unsigned) r.checksum);
            std::fflush (stdout);
        }
    return 0;
}
