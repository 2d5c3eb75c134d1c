#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>

namespace palette
{
inline const juce::Colour background { 0xff120f0fu };
inline const juce::Colour panel { 0xff1b1716u };
inline const juce::Colour control { 0xff26201eu };
inline const juce::Colour panelOutline { 0xff302825u };
inline const juce::Colour controlOutline { 0xff3b312du };
inline const juce::Colour text { 0xffe2d9d2u };
inline const juce::Colour dimText { 0xff978b84u };
inline const juce::Colour accent { 0xffe5482du };
inline const juce::Colour darkAccent { 0xffa8301du };
inline const juce::Colour ember { 0xff4a2620u };
inline const juce::Colour amber { 0xffffa53du };
inline const juce::Colour paleGold { 0xffffe2a8u };
inline const juce::Colour steel { 0xff8fa3adu };
inline const juce::Colour pointer { 0xfff2efe8u };
} // namespace palette

// The smith's own colour; indices outside 0..3 take the nearest smith's.
juce::Colour smithColour (int32_t smith);

// A point on the heat ramp ember → dark red → red → amber → pale gold; t is clamped to 0..1.
juce::Colour heatColour (float t);

// Radius of a ring as a share of the outermost; ring 0 is the outermost.
float ringRadiusFactor (int32_t ring);

// A framed section box with an optional title and subtitle, both untranslated.
void drawSection (juce::Graphics& g, juce::Rectangle<int> area, const juce::String& title, const juce::String& subtitle);
