/*
 * Exports MIDI files from a BraxelProcessor and checks them with a Standard MIDI File parser of
 * its own. Helpers set parameters in plain units, switch every smith off and export then parse.
 * Each test then checks one property of the result: note ticks and lengths at each rate, one track
 * and channel per active smith, velocity and pitch ranges, byte-identical repeat exports, failure
 * in unusable or swapped folders, and agreement with the notes the engine strikes when rendered
 * one sample at a time.
 */
#include "engine/BraxelProcessor.h"
#include "engine/export/MidiExport.h"
#include "engine/params/ParameterIds.h"

#include "support/ScopedTmpDir.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <thread>
#include <sys/stat.h>

namespace
{
// A small Standard MIDI File reader of our own, so that the file is checked
// against the format rather than against JUCE reading back what JUCE wrote.
struct Event
{
    int64_t tick;
    uint8_t status;
    std::vector<uint8_t> data; // for meta events: type, then the payload
};

struct Track
{
    std::vector<Event> events;
};

struct Smf
{
    int format = -1;
    int declaredTracks = -1;
    int division = -1;
    std::vector<Track> tracks;
    bool ok = false;
};

class Reader
{
public:
    explicit Reader (const std::vector<uint8_t>& b) : bytes (b) {}

    // True when n more bytes remain; parse uses it only to decide whether another 8-byte chunk
    // header fits.
    bool has (size_t n) const { return pos + n <= bytes.size(); }
    // at() throws std::out_of_range past the end, so a truncated file ends in parse's catch block
    // instead of reading past the buffer.
    uint8_t u8() { return bytes.at (pos++); }
    // Big-endian integer of n bytes: 0x01 0xE0 gives 480.
    uint32_t be (int n)
    {
        uint32_t v = 0;
        for (int i = 0; i < n; ++i)
            v = (v << 8) | u8();
        return v;
    }
    // Seven bits per byte, with the high bit set on every byte but the last: 0x81 0x00 gives 128.
    // A fifth byte is never read; the loop throws instead.
    uint32_t vlq()
    {
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i)
        {
            const auto b = u8();
            v = (v << 7) | (b & 0x7fu);
            if ((b & 0x80) == 0)
                return v;
        }
        throw std::runtime_error ("variable-length quantity too long");
    }
    // Braced initialisation evaluates its elements left to right, so the four characters come out
    // in file order.
    std::string tag() { return { (char) u8(), (char) u8(), (char) u8(), (char) u8() }; }

    // Only a reference is held, so the vector must outlive the Reader.
    const std::vector<uint8_t>& bytes;
    size_t pos = 0;
};

// Sets ok only when the header is MThd of length 6 and every chunk is an MTrk that fits in the
// file. Each track must hold only meta, note-on and note-off events and end exactly at its stated
// length. No bytes may follow the last chunk. Any other input returns at once with ok false and
// whatever was read so far.
Smf parse (const std::vector<uint8_t>& bytes)
{
    Smf smf;
    Reader r (bytes);
    try
    {
        if (r.tag() != "MThd" || r.be (4) != 6)
            return smf;
        smf.format = (int) r.be (2);
        smf.declaredTracks = (int) r.be (2);
        smf.division = (int) r.be (2);
        while (r.has (8))
        {
            const auto tag = r.tag();
            const auto length = r.be (4);
            // Worked out before the events are read, so that both an overrun and a short track can
            // be detected against it.
            const auto end = r.pos + length;
            if (tag != "MTrk" || end > bytes.size())
                return smf;
            Track track;
            // Delta times add up to absolute ticks, starting again from zero in each track.
            int64_t tick = 0;
            // The last channel status, reused when an event begins with a data byte (running
            // status).
            uint8_t running = 0;
            bool ended = false;
            while (r.pos < end)
            {
                tick += r.vlq();
                Event e { tick, 0, {} };
                auto first = r.u8();
                if (first == 0xff)
                {
                    e.status = 0xff;
                    e.data.push_back (r.u8());
                    const auto n = r.vlq();
                    for (uint32_t i = 0; i < n; ++i)
                        e.data.push_back (r.u8());
                    // Tracks only the latest meta event, so a track passes only if its last meta
                    // event is end-of-track (0x2f).
                    ended = e.data[0] == 0x2f;
                }
                else
                {
                    if (first & 0x80)
                    {
                        running = first;
                        first = r.u8();
                    }
                    // The mask keeps the top three bits: 0x80 and 0x90 both give 0x80, while 0xB0
                    // gives 0xA0 and fails. A running status of 0, meaning none seen yet, fails as
                    // well.
                    if ((running & 0xe0) != 0x80) // only note-on and note-off are expected
                        return smf;
                    e.status = running;
                    e.data = { first, r.u8() };
                }
                track.events.push_back (e);
            }
            if (r.pos != end || ! ended)
                return smf;
            smf.tracks.push_back (track);
        }
        // Fewer than 8 leftover bytes end the loop, and this check then rejects them.
        smf.ok = r.pos == bytes.size();
    }
    catch (const std::exception&)
    {
        smf.ok = false;
    }
    return smf;
}

std::vector<uint8_t> readBytes (const juce::File& f)
{
    juce::MemoryBlock block;
    f.loadFileAsData (block);
    const auto* p = static_cast<const uint8_t*> (block.getData());
    return { p, p + block.getSize() };
}

struct Note
{
    // off stays -1 when no matching release follows.
    int64_t on, off;
    int channel, note, velocity;
};

// Payload of the first track-name meta event (type 3); empty when there is none.
std::string nameOf (const Track& t)
{
    for (const auto& e : t.events)
        if (e.status == 0xff && e.data[0] == 3)
            return { e.data.begin() + 1, e.data.end() };
    return {};
}

// Pairs each note-on with the first later note-off, or note-on with velocity 0, on the same
// channel and key. Channels are reported 1-based, so status 0x92 gives channel 3.
std::vector<Note> notesOf (const Track& t)
{
    std::vector<Note> notes;
    for (size_t i = 0; i < t.events.size(); ++i)
    {
        const auto& e = t.events[i];
        // A note-on with velocity 0 is a release, not the start of a note.
        if ((e.status & 0xf0) != 0x90 || e.data[1] == 0)
            continue;
        Note n { e.tick, -1, (e.status & 0x0f) + 1, e.data[0], e.data[1] };
        for (size_t j = i + 1; j < t.events.size(); ++j)
        {
            const auto& off = t.events[j];
            const bool isOff = (off.status & 0xf0) == 0x80 || ((off.status & 0xf0) == 0x90 && off.data[1] == 0);
            if (isOff && (off.status & 0x0f) == (e.status & 0x0f) && off.data[0] == e.data[0])
            {
                n.off = off.tick;
                break;
            }
        }
        notes.push_back (n);
    }
    return notes;
}

// The value is in the parameter's own units and goes through convertTo0to1, so 16.0f for a step
// count means 16 steps rather than a normalised value.
void setRaw (BraxelProcessor& p, const juce::String& id, float value)
{
    auto* parameter = p.parameters.getParameter (id);
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
}

void setSmith (BraxelProcessor& p, int smith, std::initializer_list<std::pair<const char*, float>> values)
{
    for (const auto& [suffix, value] : values)
        setRaw (p, smithParamId (smith, suffix), value);
}

// Every smith off and no chaos, so a test turns on just what it looks at.
void quiet (BraxelProcessor& p)
{
    for (int s = 0; s < numSmiths; ++s)
        setSmith (p, s, { { "on", 0.0f } });
    setRaw (p, "kaos", 0.0f);
    setRaw (p, "hammare", 0.5f);
}

// Uses EXPECT rather than ASSERT, so the helper always returns a result and the caller's check of
// ok is what stops the test.
Smf exportAndParse (BraxelProcessor& p)
{
    const auto file = p.exportMidiFile();
    EXPECT_TRUE (file.existsAsFile());
    return parse (readBytes (file));
}

TEST (MidiExport, EveryStepOfEachRateLandsOnItsTick)
{
    ScopedTmpDir tmp;
    struct Rate
    {
        int takt;
        int stepTicks;
        int notes;
        int length;
    };
    // At 960 ticks per quarter note, takt 0 to 3 give steps of 480, 240, 160 and 120 ticks. The
    // note counts imply 16 quarter notes: 15360 / 480 = 32. Every length is nine tenths of a step:
    // 0.9 × 480 = 432.
    for (const auto& rate : { Rate { 0, 480, 32, 432 }, Rate { 1, 240, 64, 216 }, Rate { 2, 160, 96, 144 },
                              Rate { 3, 120, 128, 108 } })
    {
        BraxelProcessor p;
        quiet (p);
        // Sixteen strikes on sixteen steps, so every step sounds.
        setSmith (p, 0, { { "on", 1.0f }, { "steg", 16.0f }, { "slag", 16.0f }, { "vrid", 0.0f },
                          { "takt", (float) rate.takt }, { "lag", 0.0f } });
        const auto smf = exportAndParse (p);
        ASSERT_TRUE (smf.ok) << rate.takt;
        EXPECT_EQ (smf.format, 1);
        EXPECT_EQ (smf.division, 960);
        ASSERT_EQ (smf.declaredTracks, 1);
        ASSERT_EQ (smf.tracks.size(), 1u);
        EXPECT_EQ (nameOf (smf.tracks[0]), "SMED 1");
        // No tempo or time signature: the receiving program keeps its own.
        for (const auto& e : smf.tracks[0].events)
        {
            if (e.status == 0xff)
            {
                EXPECT_TRUE (e.data[0] == 3 || e.data[0] == 0x2f) << (int) e.data[0];
            }
        }

        const auto notes = notesOf (smf.tracks[0]);
        // Each count follows from the step size above.
        ASSERT_EQ ((int) notes.size(), rate.notes) << rate.takt;
        for (size_t i = 0; i < notes.size(); ++i)
        {
            EXPECT_EQ (notes[i].on, (int64_t) i * rate.stepTicks) << rate.takt << " note " << i;
            EXPECT_EQ (notes[i].off - notes[i].on, rate.length) << rate.takt << " note " << i;
            EXPECT_EQ (notes[i].channel, 1);
            EXPECT_GE (notes[i].velocity, 57);
            EXPECT_LE (notes[i].velocity, 127);
        }
    }
}

// Four strikes spread over sixteen steps of 240 ticks fall 4 × 240 = 960 ticks apart, one per
// quarter note, which gives 16 notes over 16 quarter notes.
TEST (MidiExport, FourOnSixteenStrikesEveryQuarterNote)
{
    ScopedTmpDir tmp;
    BraxelProcessor p;
    quiet (p);
    setSmith (p, 0, { { "on", 1.0f }, { "steg", 16.0f }, { "slag", 4.0f }, { "vrid", 0.0f }, { "takt", 1.0f },
                      { "lag", 0.0f } });
    const auto smf = exportAndParse (p);
    ASSERT_TRUE (smf.ok);
    const auto notes = notesOf (smf.tracks.at (0));
    ASSERT_EQ (notes.size(), 16u);
    for (size_t i = 0; i < notes.size(); ++i)
    {
        EXPECT_EQ (notes[i].on, (int64_t) i * 960);
        EXPECT_EQ (notes[i].off - notes[i].on, 216);
    }
}

TEST (MidiExport, OnlySmithsThatAreOnGetTracksOnTheirOwnChannels)
{
    ScopedTmpDir tmp;
    BraxelProcessor p;
    quiet (p);
    {
        const auto smf = exportAndParse (p);
        ASSERT_TRUE (smf.ok);
        EXPECT_EQ (smf.declaredTracks, 0);
        EXPECT_TRUE (smf.tracks.empty());
        // The header alone: 4 bytes of tag, 4 of length and three 2-byte fields give 14 bytes.
        EXPECT_EQ (readBytes (p.exportMidiFile()).size(), 14u);
    }
    // Smiths 0 and 2 become the only two tracks, so the names and channels follow the smith's
    // index, not the track's position.
    for (const int s : { 0, 2 })
        setSmith (p, s, { { "on", 1.0f }, { "steg", 8.0f }, { "slag", 3.0f }, { "lag", 0.0f } });
    const auto smf = exportAndParse (p);
    ASSERT_TRUE (smf.ok);
    ASSERT_EQ (smf.declaredTracks, 2);
    ASSERT_EQ (smf.tracks.size(), 2u);
    EXPECT_EQ (nameOf (smf.tracks[0]), "SMED 1");
    EXPECT_EQ (nameOf (smf.tracks[1]), "SMED 3");
    for (size_t t = 0; t < 2; ++t)
    {
        const auto notes = notesOf (smf.tracks[t]);
        EXPECT_FALSE (notes.empty());
        for (const auto& n : notes)
            EXPECT_EQ (n.channel, t == 0 ? 1 : 3);
        for (const auto& e : smf.tracks[t].events)
        {
            if (e.status != 0xff)
            {
                // Every channel event, releases included, carries that smith's channel.
                EXPECT_EQ ((e.status & 0x0f) + 1, t == 0 ? 1 : 3);
            }
        }
    }
}

TEST (MidiExport, VelocitiesStayInRangeAndHighNotesAreClamped)
{
    ScopedTmpDir tmp;
    BraxelProcessor p;
    quiet (p);
    setRaw (p, "kaos", 1.0f);
    setRaw (p, "grund", 11.0f);
    setRaw (p, "skala", 6.0f); // "Oktaver": every degree is an octave
    // Smith 2 starts at note 60; two octaves up, octave degrees and chaos ghosts pass 127.
    setSmith (p, 1, { { "on", 1.0f }, { "steg", 16.0f }, { "slag", 16.0f }, { "takt", 3.0f }, { "okt", 2.0f },
                      { "toner", 8.0f }, { "omf", 14.0f }, { "lag", 0.0f } });
    const auto smf = exportAndParse (p);
    ASSERT_TRUE (smf.ok);
    const auto notes = notesOf (smf.tracks.at (0));
    ASSERT_FALSE (notes.empty());
    // Chaos drops some of the 128 steps but never the first of the pattern.
    EXPECT_LT (notes.size(), 128u);
    EXPECT_EQ (notes.front().on, 0);
    int at127 = 0;
    for (const auto& n : notes)
    {
        EXPECT_GE (n.velocity, 57);
        EXPECT_LE (n.velocity, 127);
        EXPECT_LE (n.note, 127);
        // Finding notes at exactly 127 shows that pitches beyond it are clamped, not dropped.
        at127 += n.note == 127 ? 1 : 0;
    }
    EXPECT_GT (at127, 0);
}

TEST (MidiExport, SameSettingsGiveTheSameBytesAndJunkAtTheTargetIsReplaced)
{
    ScopedTmpDir tmp;
    BraxelProcessor p;
    p.applyPreset (16);
    const auto first = p.exportMidiFile();
    ASSERT_TRUE (first.existsAsFile());
    EXPECT_EQ (first.getFileName(), "BRAXEL-ringar.mid");
    const auto bytes = readBytes (first);
    EXPECT_TRUE (parse (bytes).ok);

    // Something longer than the file at the target must not survive behind it.
    juce::MemoryBlock junk;
    // 100000 zero bytes, far longer than the export, so a write that left the old length in place
    // would change the bytes read back.
    junk.setSize (100000, true);
    ASSERT_TRUE (first.replaceWithData (junk.getData(), junk.getSize()));
    const auto second = p.exportMidiFile();
    // The same path is reused for the second export.
    EXPECT_EQ (second, first);
    EXPECT_EQ (readBytes (second), bytes);
    // Nothing but the file itself is left in the folder.
    EXPECT_EQ (second.getParentDirectory().findChildFiles (juce::File::findFilesAndDirectories, false, "*").size(), 1);
}

TEST (MidiExport, AnUnusableFolderGivesNoFile)
{
    BraxelProcessor p;
    {
        // The private folder taken by something that is not ours to write in.
        ScopedTmpDir tmp;
        // The private folder name the export uses, braxel- followed by the effective user id,
        // taken in advance and opened to everyone.
        const auto folder = tmp.path().getChildFile ("braxel-" + juce::String ((juce::uint64) geteuid()));
        folder.createDirectory();
        chmod (folder.getFullPathName().toRawUTF8(), 0777);
        juce::File tried;
        const auto result = p.exportMidiFile (&tried);
        EXPECT_FALSE (result.exists());
        // tried reports the refused folder even though no file results.
        EXPECT_EQ (tried, folder) << "the caller is told where it could not write";
        EXPECT_EQ (folder.findChildFiles (juce::File::findFilesAndDirectories, false, "*").size(), 0);
    }
    {
        // The target name taken by a folder: the write succeeds, the rename cannot.
        ScopedTmpDir tmp;
        const auto first = p.exportMidiFile();
        ASSERT_TRUE (first.existsAsFile());
        const auto folder = first.getParentDirectory();
        first.deleteFile();
        // A non-empty folder now holds the target name, so the final rename fails after the bytes
        // are written.
        first.createDirectory();
        first.getChildFile ("keep").replaceWithText ("x");
        const auto result = p.exportMidiFile();
        EXPECT_FALSE (result.existsAsFile());
        EXPECT_EQ (folder.findChildFiles (juce::File::findFiles, false, "*").size(), 0) << "temporary file left behind";
    }
    if (geteuid() != 0)
    {
        // Only meaningful without root's right to write anywhere.
        ScopedTmpDir tmp;
        const auto folder = tmp.path().getChildFile ("braxel-" + juce::String ((juce::uint64) geteuid()));
        folder.createDirectory();
        // Owner may read and enter but not write.
        chmod (folder.getFullPathName().toRawUTF8(), 0500);
        EXPECT_FALSE (p.exportMidiFile().exists());
    }
}

TEST (MidiExport, AnUnusableTmpdirGivesWayToTmp)
{
    ScopedTmpDir tmp;
    // A base where no folder can be made, so the export must fall back to /tmp.
    setenv ("TMPDIR", "/proc", 1);
    BraxelProcessor p;
    juce::File tried;
    const auto file = p.exportMidiFile (&tried);
    // Compared with the folder that /tmp itself yields, so the check holds wherever /tmp resolves.
    const auto tmpFolder = TempFolder::openIn (nullptr, "/tmp");
    ASSERT_TRUE (tmpFolder.isValid()) << "/tmp itself is unusable here: "
                                      << tmpFolder.attemptedPath().getFullPathName();
    EXPECT_TRUE (file.existsAsFile());
    EXPECT_EQ (file.getParentDirectory(), tmpFolder.path());
    EXPECT_EQ (tried, tmpFolder.path());
}
// One struck note in a form both sides can produce; smith is 0-based.
struct Strike
{
    int smith;
    int64_t tick;
    int note, velocity;
    bool operator== (const Strike&) const = default;
};

std::ostream& operator<< (std::ostream& os, const Strike& s)
{
    // Prints the smith 1-based, matching the track names.
    return os << "smith " << s.smith + 1 << " tick " << s.tick << " note " << s.note << " velocity " << s.velocity;
}

TEST (MidiExport, FileAgreesWithWhatTheEngineStrikes)
{
    ScopedTmpDir tmp;
    BraxelProcessor p;
    p.applyPreset (15); // two smiths take turns in "LAG A"
    setRaw (p, "kaos", 0.7f);
    setRaw (p, "ettan", 2.0f); // a new period every two bars renews the loops
    setRaw (p, "dejavu", 0.5f);
    // Different rates per smith, so the comparison covers several step sizes at once.
    setSmith (p, 0, { { "takt", 3.0f } });
    setSmith (p, 1, { { "takt", 0.0f } });
    setSmith (p, 3, { { "on", 1.0f }, { "steg", 9.0f }, { "slag", 5.0f }, { "vrid", 2.0f }, { "takt", 2.0f },
                      { "lag", 1.0f }, { "toner", 5.0f }, { "omf", 6.0f } });
    // Bounces, chains and glide are not part of the file.
    for (int s = 0; s < numSmiths; ++s)
        setSmith (p, s, { { "studs", 0.0f }, { "kedja", 0.0f }, { "glid", 0.0f } });

    const auto smf = exportAndParse (p);
    ASSERT_TRUE (smf.ok);
    ASSERT_EQ (smf.tracks.size(), 4u);
    std::vector<Strike> fromFile;
    for (const auto& track : smf.tracks)
        for (const auto& n : notesOf (track))
            fromFile.push_back ({ n.channel - 1, n.on, n.note, n.velocity });

    // 16 beats at 128 bpm last 7.5 s, which is 165375 samples at this rate, keeping the one-sample
    // loop short.
    constexpr double sampleRate = 22050.0, bpm = 128.0;
    p.setRateAndBufferSizeDetails (sampleRate, 1);
    p.prepareToPlay (sampleRate, 1);
    ParamSnapshot snap;
    // Taken once, after every parameter above is set, and used for the whole render.
    p.makeSnapshot (snap);
    auto& engine = p.engine;

    // One sample per call, so every strike is seen at its own sample.
    std::vector<Strike> fromEngine;
    // 128 / 60 / 22050 gives about 9.675e-5 beats per sample.
    const double beatsPerSample = bpm / 60.0 / sampleRate;
    float left = 0.0f, right = 0.0f;
    for (int64_t n = 0;; ++n)
    {
        const double ppq = (double) n * beatsPerSample;
        // Stops at 16 quarter notes, the span the file tests above show an export covering.
        if (ppq >= 16.0)
            break;
        // The strikes of this call are the voices whose stamp lies above the serial read before
        // the call.
        const auto serial = engine.voiceSerial;
        engine.render (snap, bpm, ppq, true, &left, &right, 1, nullptr, 0);
        for (auto k = serial + 1; k <= engine.voiceSerial; ++k)
            for (const auto& v : engine.voices)
                if (v.stamp == k)
                    fromEngine.push_back ({ v.smith, std::llround (ppq * 960.0), (int) std::lroundf (v.params.pitch),
                                            (int) juce::MidiMessage::floatValueToMidiByte (v.params.velocity) });
    }

    // The two sides list strikes in different orders, so both are sorted by smith and then tick.
    const auto order = [] (const Strike& a, const Strike& b) {
        return std::tie (a.smith, a.tick) < std::tie (b.smith, b.tick);
    };
    std::sort (fromFile.begin(), fromFile.end(), order);
    std::sort (fromEngine.begin(), fromEngine.end(), order);
    // Ensures the comparison covers a real amount of material.
    EXPECT_GT (fromFile.size(), 50u);
    ASSERT_EQ (fromEngine.size(), fromFile.size());
    for (size_t i = 0; i < fromFile.size(); ++i)
        EXPECT_EQ (fromEngine[i], fromFile[i]) << i;
}

// Another process keeps exchanging the private folder with a link to a folder
// of its own while exports run: nothing may land anywhere but in the private
// folder, whichever name it stands under at the moment.
TEST (MidiExport, AFolderSwappedForALinkNeverRedirectsTheFile)
{
    ScopedTmpDir tmp;
    BraxelProcessor p;
    p.applyPreset (3);
    const auto first = p.exportMidiFile();
    ASSERT_TRUE (first.existsAsFile());
    const auto expected = readBytes (first);
    // Path of the private folder that the exports use.
    const auto own = first.getParentDirectory().getFullPathName().toStdString();
    const auto trap = tmp.path().getChildFile ("trap");
    ASSERT_TRUE (trap.createDirectory());
    const auto decoy = tmp.path().getChildFile ("decoy").getFullPathName().toStdString();
    // decoy is a symbolic link to trap; swapping names with it puts the link where the private
    // folder was.
    ASSERT_EQ (symlink (trap.getFullPathName().toRawUTF8(), decoy.c_str()), 0);

    std::atomic<bool> stop { false };
    std::atomic<int> swaps { 0 };
    // RENAME_EXCHANGE swaps the two names in one step, so at any moment one name is the folder and
    // the other is the link.
    std::thread swapper ([&] {
        while (! stop.load())
            if (renameat2 (AT_FDCWD, own.c_str(), AT_FDCWD, decoy.c_str(), RENAME_EXCHANGE) == 0)
                swaps.fetch_add (1);
    });
    int written = 0;
    // Exports are counted but not required to succeed; the checks below concern only where files
    // land.
    for (int i = 0; i < 1000; ++i)
        written += p.exportMidiFile().existsAsFile() ? 1 : 0;
    stop.store (true);
    swapper.join();
    // Put the folder back under its own name.
    if (swaps.load() % 2 != 0)
    {
        ASSERT_EQ (renameat2 (AT_FDCWD, own.c_str(), AT_FDCWD, decoy.c_str(), RENAME_EXCHANGE), 0);
    }

    EXPECT_GT (swaps.load(), 0);
    std::vector<std::string> redirected;
    for (const auto& entry : std::filesystem::directory_iterator (trap.getFullPathName().toStdString()))
        redirected.push_back (entry.path().filename().string());
    EXPECT_TRUE (redirected.empty()) << redirected.size() << " files written through the link";
    // The private folder holds the file alone, with the right bytes.
    std::vector<std::string> inOwn;
    for (const auto& entry : std::filesystem::directory_iterator (own))
        inOwn.push_back (entry.path().filename().string());
    EXPECT_EQ (inOwn, std::vector<std::string> { "BRAXEL-ringar.mid" });
    EXPECT_EQ (readBytes (first), expected);
    // Recorded only as a property, since a refused export under a swap is allowed.
    RecordProperty ("exports written", written);
}
} // namespace
