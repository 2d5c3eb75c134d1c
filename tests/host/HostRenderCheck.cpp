// Checks a stereo 32-bit float WAV that Ardour exported from the host session:
// every hit must start on the sample that the forge's step clock gives for the
// positions the host handed it, and there must be no other hit.
//
//   braxel_host_check <file.wav> <bpm> <sample rate> <host block size> <frames>
//
// Ardour renders an export in blocks of <host block size> samples and gives
// each block the position of its first sample in whole ticks of 1/1920 quarter
// note (rounded to the nearest tick). Within a block the forge counts on from
// that position sample by sample. The session plays one smith: a two-step ring
// with its one hit on the first step, at 1/16, so a hit on every even 1/16
// step, whose sound rings out to digital silence well before the next one.
// Prints the measured onsets; exits 0 when they are exactly the predicted ones.

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace
{
constexpr double ticksPerQuarter = 1920.0;
constexpr double stepBeats = 0.25;
// A step first seen later than this part of its length is skipped by the forge.
constexpr double lateStepLimit = 0.3;
// The modes are resonators: their output follows the hammer by one sample.
constexpr int64_t resonatorDelay = 1;
// A hit counts as a new onset only after this many samples of exact silence.
constexpr int64_t silenceBeforeOnset = 64;

struct Audio
{
    int channels = 0;
    int sampleRate = 0;
    std::vector<float> samples; // interleaved
    int64_t frames() const { return channels > 0 ? (int64_t) samples.size() / channels : 0; }
};

uint32_t readLE32 (const unsigned char* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | ((uint32_t) p[3] << 24); }
uint16_t readLE16 (const unsigned char* p) { return (uint16_t) (p[0] | (p[1] << 8)); }

bool readFloatWav (const std::string& path, Audio& audio, std::string& error)
{
    std::ifstream in (path, std::ios::binary);
    const std::vector<unsigned char> bytes ((std::istreambuf_iterator<char> (in)), std::istreambuf_iterator<char>());
    if (bytes.size() < 12 || std::memcmp (bytes.data(), "RIFF", 4) != 0 || std::memcmp (bytes.data() + 8, "WAVE", 4) != 0)
    {
        error = "not a RIFF WAVE file";
        return false;
    }

    int format = 0, bits = 0;
    bool haveFormat = false, haveData = false;
    size_t pos = 12;
    while (pos + 8 <= bytes.size())
    {
        const auto size = (size_t) readLE32 (bytes.data() + pos + 4);
        const auto* body = bytes.data() + pos + 8;
        if (size > bytes.size() - pos - 8)
        {
            error = "truncated chunk";
            return false;
        }
        if (std::memcmp (bytes.data() + pos, "fmt ", 4) == 0 && size >= 16)
        {
            format = readLE16 (body);
            audio.channels = readLE16 (body + 2);
            audio.sampleRate = (int) readLE32 (body + 4);
            bits = readLE16 (body + 14);
            if (format == 0xfffe && size >= 26) // extensible: the sub-format's first two bytes
                format = readLE16 (body + 24);
            haveFormat = true;
        }
        else if (std::memcmp (bytes.data() + pos, "data", 4) == 0)
        {
            audio.samples.resize (size / sizeof (float));
            std::memcpy (audio.samples.data(), body, audio.samples.size() * sizeof (float));
            haveData = true;
        }
        pos += 8 + size + (size & 1);
    }

    if (! haveFormat || ! haveData || format != 3 || bits != 32 || audio.channels <= 0)
    {
        error = "expected 32-bit float samples";
        return false;
    }
    return true;
}

// The first sample of each sound that follows exact silence, over all channels.
std::vector<int64_t> measureOnsets (const Audio& audio)
{
    std::vector<int64_t> onsets;
    int64_t silentRun = silenceBeforeOnset;
    for (int64_t n = 0; n < audio.frames(); ++n)
    {
        bool sounding = false;
        for (int c = 0; c < audio.channels; ++c)
            sounding = sounding || audio.samples[(size_t) (n * audio.channels + c)] != 0.0f;

        if (sounding && silentRun >= silenceBeforeOnset)
            onsets.push_back (n);
        silentRun = sounding ? 0 : silentRun + 1;
    }
    return onsets;
}

// Replays the forge's step clock over the host's blocks, with the same double
// arithmetic, and returns the sample on which each hit becomes audible.
std::vector<int64_t> predictOnsets (double bpm, double sampleRate, int64_t block, int64_t frames)
{
    std::vector<int64_t> onsets;
    const double beatsPerSample = bpm / 60.0 / sampleRate;
    bool haveStep = false;
    int64_t lastStep = 0;

    for (int64_t start = 0; start < frames; start += block)
    {
        const double exactTicks = (double) start * bpm / 60.0 / sampleRate * ticksPerQuarter;
        const double blockPpq = std::round (exactTicks) / ticksPerQuarter;

        for (int64_t i = 0; i < block && start + i < frames; ++i)
        {
            const double ppq = (double) i * beatsPerSample + blockPpq;
            const double exact = ppq / stepBeats;
            const double whole = std::floor (exact + 1e-6);
            const auto step = (int64_t) whole;
            if (haveStep && step == lastStep)
                continue;
            haveStep = true;
            lastStep = step;

            const bool hitStep = step % 2 == 0;
            if (hitStep && exact - whole <= lateStepLimit && start + i + resonatorDelay < frames)
                onsets.push_back (start + i + resonatorDelay);
        }
    }
    return onsets;
}

void printList (const char* label, const std::vector<int64_t>& values)
{
    std::printf ("%s (%zu):", label, values.size());
    for (const auto v : values)
        std::printf (" %lld", (long long) v);
    std::printf ("\n");
}
} // namespace

int main (int argc, char** argv)
{
    if (argc != 6)
    {
        std::fprintf (stderr, "usage: %s file.wav bpm sample-rate host-block frames\n", argv[0]);
        return 2;
    }

    const std::string path = argv[1];
    const double bpm = std::atof (argv[2]);
    const int sampleRate = std::atoi (argv[3]);
    const int64_t block = std::atoll (argv[4]);
    const int64_t frames = std::atoll (argv[5]);

    Audio audio;
    std::string error;
    if (! readFloatWav (path, audio, error))
    {
        std::printf ("FAIL %s: %s\n", path.c_str(), error.c_str());
        return 1;
    }
    // A file cut short (a host that died while writing it) is no pass.
    if (audio.sampleRate != sampleRate || audio.channels != 2 || audio.frames() != frames)
    {
        std::printf ("FAIL %s: %d channels at %d Hz, %lld frames\n", path.c_str(), audio.channels, audio.sampleRate,
                     (long long) audio.frames());
        return 1;
    }

    const auto measured = measureOnsets (audio);
    const auto expected = predictOnsets (bpm, (double) sampleRate, block, audio.frames());
    std::printf ("%g BPM, %lld frames\n", bpm, (long long) audio.frames());
    printList ("expected onsets", expected);
    printList ("measured onsets", measured);

    if (expected.empty() || measured != expected)
    {
        std::printf ("FAIL onsets differ\n");
        return 1;
    }
    std::printf ("OK\n");
    return 0;
}
