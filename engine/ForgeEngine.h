#pragma once

#include "engine/fx/BusEffects.h"
#include "engine/sequencer/HitDecision.h"
#include "engine/voice/ForgeVoice.h"
#include "engine/voice/ModeLanes.h"
#include "engine/NoteEvent.h"
#include "engine/params/ParamSnapshot.h"
#include "engine/PendingStrike.h"
#include "engine/voice/VoiceParams.h"

#include <array>
#include <atomic>
#include <cstdint>

// The sound engine: the four smiths' step clocks and hit decisions, the 32
// voices, the pending bounces and chained strikes, the held keys and the bus
// effects. Everything runs per sample, so a hit starts on the exact sample of
// its step whatever the block size. Nothing in render allocates or locks.
class ForgeEngine
{
public:
    static constexpr int numVoices = 32;
    static constexpr int voicesPerSmith = 6;
    static constexpr int firstKeyVoice = 24;
    static constexpr int numKeyVoices = 8;
    static constexpr int maxPending = 128;
    static constexpr int maxHeldChord = 8;
    // The most strikes one sample can bring: one sequencer hit per smith and
    // every pending record falling due at once. It bounds the bus hooks a
    // sample queues only while released strikes never queue again, playKey
    // never calls the hooks and a strike calls each hook at most once; the bus
    // stops a debug build that finds a queue full.
    static constexpr int maxStrikesPerSample = numSmiths + maxPending;
    static_assert (maxStrikesPerSample <= BusEffects::maxQueued, "one sample's strike hooks must fit the bus's queues");

    ForgeEngine();

    // Sizes the buffers for a sample rate and resets. Message thread only.
    void prepare (double newSampleRate, int maximumBlockSize);
    // Silences everything without resizing.
    void reset() noexcept;
    // Writes (does not add to) numSamples of both outputs.
    void render (const ParamSnapshot& snap, double bpm, double ppq, bool isPlaying,
                 float* left, float* right, int numSamples, const NoteEvent* events, int numEvents) noexcept;

    // Starts a voice for a hit and sets off what a hit causes.
    void strike (int32_t smith, float pitch, float velocity, int32_t loopIndex, const ParamSnapshot& snap,
                 float stepSamples, bool fromSequencer) noexcept;
    // Transposition and keyboard chord from the held keys ("TRANSPONERA").
    void updateTranspose (const ParamSnapshot& snap) noexcept;
    VoiceParams makeVoiceParams (int32_t smith, float pitch, float velocity, const ParamSnapshot& snap,
                                 float duration) const noexcept;

    // Published to the editor.
    std::array<std::atomic<uint32_t>, numSmiths> hitCount {};
    // Written on the audio thread, read by the editor: relaxed atomics.
    std::array<std::atomic<int32_t>, numSmiths> lastNote {};
    std::array<int32_t, numSmiths> lastLoopIndex {};
    std::atomic<double> position { 0.0 };
    std::atomic<double> tempo { 120.0 };
    std::atomic<bool> playing { false };
    std::atomic<int32_t> transposition { 0 };
    std::atomic<int32_t> gestureNote { -1 };
    std::atomic<bool> doubleSpeed { false };

    double sampleRate = 48000.0;
    std::array<ForgeVoice, numVoices> voices {};
    // Voice i keeps its modes in lane i % 8 of group i / 8.
    std::array<ModeLanes, numVoices / ModeLanes::width> voiceModes {};
    std::array<int32_t, numSmiths> lastVoice { -1, -1, -1, -1 };
    std::array<int64_t, numSmiths> lastStep {};
    std::array<int64_t, numSmiths> lastPeriod {};
    std::array<PendingStrike, maxPending> pending {};
    int32_t pendingCount = 0;
    int64_t sampleCount = 0;
    int64_t voiceSerial = 0;
    int32_t keyVoice = 0;
    std::array<bool, 128> heldKeys {};
    int32_t heldTranspose = 0;
    // Intervals of the held keys above the lowest (at most 5 used).
    std::array<int32_t, maxHeldChord> heldChord {};
    int32_t heldChordSize = 0;
    BusEffects effects;
    float glowLevel = 0.5f;
    float outputGain = 0.7f;

private:
    // What one render call works out once and every sample reads.
    struct BlockSetup
    {
        double bpm = 120.0, ppq = 0.0, beatsPerSample = 0.0;
        bool playing = false;
        float smoothing = 0.0f, glowTarget = 0.0f;
        std::array<std::array<StepGrid, 2>, numSmiths> grids {}; // per smith: normal and double speed
    };

    // The steps of a render call, in order.
    void publishBlockStart (double ppq, double bpm, bool isPlaying) noexcept;
    BlockSetup beginBlock (const ParamSnapshot& snap, double bpm, double ppq, bool isPlaying) const noexcept;
    bool isSilent (const ParamSnapshot& snap, const BlockSetup& block) const noexcept;
    void renderSilence (const ParamSnapshot& snap, const BlockSetup& block, float* left, float* right, int numSamples) noexcept;
    void renderSamples (const ParamSnapshot& snap, const BlockSetup& block, float* left, float* right, int numSamples,
                        const NoteEvent* events, int numEvents) noexcept;
    // Runs the bus over the samples collected since the last run and writes
    // their output from `left` and `right` on.
    void finishRun (const ParamSnapshot& snap, const BlockSetup& block, float* left, float* right) noexcept;
    void settleIdleStepClocks (const ParamSnapshot& snap, const BlockSetup& block, int numSamples) noexcept;
    void publishBlockEnd() noexcept;

    // The steps of one sample.
    void smoothLevels (const ParamSnapshot& snap, const BlockSetup& block) noexcept;
    void runStepClocks (const ParamSnapshot& snap, const BlockSetup& block, int sample) noexcept;
    void mixVoices (float& left, float& right) noexcept;

    void applyEvent (const NoteEvent& e, const ParamSnapshot& snap) noexcept;
    void playKey (int32_t note, float velocity, const ParamSnapshot& snap) noexcept;
    void runStepClock (int32_t smith, const ParamSnapshot& snap, const StepGrid& grid, double ppq, double beatsPerSample) noexcept;
    void releasePending (const ParamSnapshot& snap) noexcept;
    void queue (const PendingStrike& record) noexcept;
    int32_t chooseVoice (int32_t smith) const noexcept;

    bool prepared = false;
    // The earliest due time among the pending records (while there are any).
    int64_t firstDue = 0;
    // The output gain at each sample of the bus's current run.
    std::array<float, BusEffects::maxRun> runGain {};

    ForgeEngine (const ForgeEngine&) = delete;
    ForgeEngine& operator= (const ForgeEngine&) = delete;
};
