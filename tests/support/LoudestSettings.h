#pragma once

#include "engine/BraxelProcessor.h"
#include "engine/params/ChoiceLists.h"
#include "engine/params/ParameterIds.h"

#include <algorithm>

// Every smith on and striking every step with one material and the longest
// hammers, the longest ring, every bus stage and the output gain fully up:
// the settings that ring on longest after a stop, with the echo's feedback
// full and (at the slowest tempo) its time at its cap.
inline void setLoudest (BraxelProcessor& p, const char* materialUtf8)
{
    const auto setRaw = [&p] (const juce::String& id, float raw) {
        auto* parameter = p.parameters.getParameter (id);
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (raw));
    };
    const auto choice = [] (const juce::StringArray& list, const char* utf8) {
        return (float) std::max (0, list.indexOf (juce::String::fromUTF8 (utf8)));
    };
    const char* hammers[] = { "B\xc3\x84LG", "GNISTA", "GNISTA", "B\xc3\x84LG" };
    for (int s = 0; s < numSmiths; ++s)
    {
        const auto id = [s] (const char* suffix) { return smithParamId (s, suffix); };
        setRaw (id ("on"), 1.0f);
        setRaw (id ("steg"), 16.0f);
        setRaw (id ("slag"), 16.0f);
        setRaw (id ("takt"), choice (rateNames(), "1/16"));
        setRaw (id ("mat"), choice (materialNames(), materialUtf8));
        setRaw (id ("ham"), choice (hammerNames(), hammers[s]));
        setRaw (id ("niva"), 1.0f);
        for (const char* full : { "klang", "ljus", "studs", "kedja" })
            setRaw (id (full), 1.0f);
    }
    setRaw ("ackord", choice (chordNames(), "Moll11"));
    setRaw ("kaos", 0.0f);
    for (const char* full : { "sympati", "gnistor", "sub", "glod", "eko", "rum" })
        setRaw (full, 1.0f);
    setRaw ("ekotid", choice (echoTimeNames(), "1/4 punkt"));
    setRaw ("volym", 6.0f);
}
