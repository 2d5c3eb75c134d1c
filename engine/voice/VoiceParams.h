#pragma once

#include <cstdint>

// What a note needs, built by ForgeEngine::makeVoiceParams and copied whole
// into the voice at note-on.
struct VoiceParams
{
    int32_t material = 0;
    int32_t hammer = 0;
    float pitch = 60.0f;
    float velocity = 1.0f;
    float klang = 0.5f;
    float ljus = 0.5f;
    float hammare = 0.5f;
    float rost = 0.0f;
    float hardning = 0.0f;
    float pan = 0.0f;
    float level = 1.0f;
    float glide = 0.0f;
    float duration = 0.2f;
    // Chord intervals for the "ACKORD" material. Null means no chord (a
    // material above 4 then plays the "KEDJA" partials); non-null with size 0
    // is an empty chord, which gives no modes. Read only while the voice starts.
    const int32_t* chord = nullptr;
    int32_t chordSize = 0;
    uint32_t seed = 1;
};
