#pragma once

#include "engine/ForgeEngine.h"

#include <memory>
#include <vector>

// Drives a ForgeEngine the way a host does: consecutive blocks with the song
// position of each block's first sample, at a fixed tempo.
struct EngineRig
{
    explicit EngineRig (double rate = 48000.0, double tempo = 120.0) : sampleRate (rate), bpm (tempo)
    {
        engine->prepare (sampleRate, 512);
    }

    // Snapshot with no chaos, so hits are exactly the euclidean pattern, and
    // every smith silent unless a test sets its hits.
    static ParamSnapshot plainSnapshot()
    {
        ParamSnapshot snap;
        snap.kaos = 0.0f;
        for (auto& s : snap.smiths)
            s.slag = 0;
        return snap;
    }

    double ppqAt (int64_t sample) const { return startPpq + (double) sample * bpm / 60.0 / sampleRate; }

    // Renders `count` samples in blocks of `block`; events are given with
    // offsets counted from the first sample of this call.
    void render (int64_t count, int block, const std::vector<NoteEvent>& events = {})
    {
        size_t nextEvent = 0;
        for (int64_t done = 0; done < count; done += block)
        {
            const int n = (int) std::min<int64_t> (block, count - done);
            std::vector<NoteEvent> blockEvents;
            while (nextEvent < events.size() && events[nextEvent].sampleOffset < done + n)
            {
                auto e = events[nextEvent++];
                e.sampleOffset -= (int32_t) done;
                blockEvents.push_back (e);
            }
            left.resize ((size_t) (rendered + n));
            right.resize ((size_t) (rendered + n));
            engine->render (snap, bpm, ppqAt (rendered), playing, left.data() + rendered, right.data() + rendered, n,
                            blockEvents.data(), (int) blockEvents.size());
            rendered += n;
        }
    }

    // Renders sample by sample and records the sample index of every strike
    // of a smith (the moment its hit counter moves).
    std::vector<int64_t> strikeSamples (int smith, int64_t count, const std::vector<NoteEvent>& events = {})
    {
        std::vector<int64_t> out;
        size_t nextEvent = 0;
        for (int64_t i = 0; i < count; ++i)
        {
            const auto before = engine->hitCount[(size_t) smith].load();
            std::vector<NoteEvent> now;
            while (nextEvent < events.size() && events[nextEvent].sampleOffset <= i)
            {
                auto e = events[nextEvent++];
                e.sampleOffset = 0;
                now.push_back (e);
            }
            const auto at = rendered;
            render (1, 1, now);
            for (auto c = before; c != engine->hitCount[(size_t) smith].load(); ++c)
                out.push_back (at);
        }
        return out;
    }

    // The voice that was started last.
    const ForgeVoice& newestVoice() const
    {
        for (const auto& v : engine->voices)
            if (v.stamp == engine->voiceSerial)
                return v;
        return engine->voices[0];
    }

    std::unique_ptr<ForgeEngine> engine = std::make_unique<ForgeEngine>();
    ParamSnapshot snap = plainSnapshot();
    double sampleRate;
    double bpm;
    double startPpq = 0.0;
    bool playing = true;
    int64_t rendered = 0;
    std::vector<float> left, right;
};

// A note event for the rig.
inline NoteEvent note (int32_t offset, int32_t number, bool on, float velocity = 0.8f)
{
    NoteEvent e;
    e.sampleOffset = offset;
    e.note = number;
    e.on = on;
    e.velocity = velocity;
    return e;
}
