#pragma once

#include "engine/voice/ForgeVoice.h"
#include "engine/voice/ModeLanes.h"

#include <span>

// Renders up to eight voices that share one ModeLanes, voice i in lane i: each
// sounding voice begins its sample, the modes of all of them advance side by
// side, then each adds its share to both outputs in index order, exactly as
// rendering them one after another would.
void renderVoiceGroup (std::span<ForgeVoice> voices, ModeLanes& modes, float& left, float& right) noexcept;
