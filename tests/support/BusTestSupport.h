#pragma once

#include "engine/fx/BusEffects.h"
#include "engine/params/ParamSnapshot.h"

#include <cstddef>
#include <vector>

// A snapshot with every bus stage switched off, for tests that switch on the
// one they look at.
inline ParamSnapshot dryBus()
{
    ParamSnapshot snap;
    snap.sympati = 0.0f;
    snap.sub = 0.0f;
    snap.eko = 0.0f;
    snap.rum = 0.0f;
    snap.glod = 0.0f;
    return snap;
}

// One sample through every stage, in place: a run of one. A run left open is
// finished first; what it put out is not asked for here.
inline void processSample (BusEffects& fx, float& left, float& right, const ParamSnapshot& snap, double bpm,
                           float glowLevel)
{
    if (fx.collected() > 0)
        fx.processRun (snap, bpm);
    fx.collect (left, right, glowLevel);
    fx.processRun (snap, bpm);
    left = fx.runLeft[0];
    right = fx.runRight[0];
}

struct StereoSignal
{
    std::vector<float> left, right;
};

// Runs `input` (the same on both sides unless `right` is given) through the
// bus, glow off, and returns what comes out.
inline StereoSignal runBus (BusEffects& fx, const ParamSnapshot& snap, const std::vector<float>& left,
                            const std::vector<float>* right = nullptr, double bpm = 120.0, float glow = 0.0f)
{
    StereoSignal out { left, right != nullptr ? *right : left };
    for (size_t i = 0; i < left.size(); ++i)
        processSample (fx, out.left[i], out.right[i], snap, bpm, glow);
    return out;
}

inline std::vector<float> impulse (size_t length, float height = 1.0f)
{
    std::vector<float> v (length, 0.0f);
    if (length > 0)
        v[0] = height;
    return v;
}
