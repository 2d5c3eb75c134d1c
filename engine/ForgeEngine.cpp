#include "engine/ForgeEngine.h"

#include <algorithm>

void ForgeEngine::prepare (double newSampleRate, int)
{
    sampleRate = newSampleRate;
    reset();
}

void ForgeEngine::reset() {}

void ForgeEngine::render (const ParamSnapshot&, double bpm, double ppq, bool isPlaying,
                          float* left, float* right, int numSamples, const NoteEvent*, int)
{
    if (numSamples < 1)
        return;
    position.exchange (ppq);
    tempo.exchange (bpm);
    playing.exchange (isPlaying);
    std::fill (left, left + numSamples, 0.0f);
    std::fill (right, right + numSamples, 0.0f);
}
