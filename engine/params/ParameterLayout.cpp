#include "engine/params/ParameterLayout.h"

#include "engine/params/ChoiceLists.h"
#include "engine/params/ParameterIds.h"
#include "engine/params/ValueTexts.h"

namespace
{
using Layout = juce::AudioProcessorValueTreeState::ParameterLayout;
using FloatAttributes = juce::AudioParameterFloatAttributes;

juce::ParameterID pid (const juce::String& id) { return { id, 1 }; }

// Linear and continuous: JUCE's (min, max) constructor would snap to 0.01.
juce::NormalisableRange<float> linear (float min, float max) { return { min, max, 0.0f, 1.0f }; }

struct SmithDefaults
{
    bool on;
    int steg, slag, mat, ham, okt;
    float pan;
};

constexpr SmithDefaults smithDefaults[numSmiths] {
    { true, 16, 5, 3, 1, 0, 0.0f },
    { true, 7, 3, 0, 0, 0, -0.3f },
    { true, 16, 3, 5, 2, 0, 0.15f },
    { false, 5, 2, 2, 0, 1, 0.35f },
};

struct Attributes
{
    FloatAttributes percent = FloatAttributes().withStringFromValueFunction (percentText);
    FloatAttributes bipolar = FloatAttributes().withStringFromValueFunction (bipolarText);
    FloatAttributes pan = FloatAttributes().withStringFromValueFunction (panText);
    FloatAttributes decibel = FloatAttributes().withStringFromValueFunction (decibelText);
};

void addSmith (Layout& layout, int n, const Attributes& attributes)
{
    const auto prefix = "Smed " + juce::String (n + 1) + " ";
    const auto& d = smithDefaults[n];
    const auto id = [n] (const char* suffix) { return pid (smithParamId (n, suffix)); };
    const auto percent = [&] (const char* suffix, const char* title, float def) {
        layout.add (std::make_unique<juce::AudioParameterFloat> (id (suffix), prefix + title, linear (0.0f, 1.0f),
                                                                 def, attributes.percent));
    };
    const auto integer = [&] (const char* suffix, const char* title, int min, int max, int def) {
        layout.add (std::make_unique<juce::AudioParameterInt> (id (suffix), prefix + title, min, max, def));
    };
    const auto choice = [&] (const char* suffix, const char* title, const juce::StringArray& items, int def) {
        layout.add (std::make_unique<juce::AudioParameterChoice> (id (suffix), prefix + title, items, def));
    };

    layout.add (std::make_unique<juce::AudioParameterBool> (id ("on"), prefix + "Pa", d.on));
    integer ("steg", "Steg", 1, 16, d.steg);
    integer ("slag", "Slag", 0, 16, d.slag);
    integer ("vrid", "Vrid", 0, 15, 0);
    choice ("takt", "Takt", rateNames(), 1);
    choice ("mat", "Material", materialNames(), d.mat);
    choice ("ham", "Hammare", hammerNames(), d.ham);
    integer ("toner", "Toner", 1, 16, n == 0 ? 3 : n + 4);
    integer ("omf", "Omfang", 1, 14, n == 0 ? 3 : 6);
    integer ("okt", "Oktav", -2, 2, d.okt);
    percent ("klang", "Klang", n == 0 ? 0.35f : 0.55f);
    percent ("ljus", "Ljus", n == 0 ? 0.3f : 0.6f);
    percent ("studs", "Studs", 0.0f);
    percent ("kedja", "Kedja", 0.0f);
    choice ("lag", "Lag", teamNames(), 0);
    percent ("glid", "Glid", 0.0f);
    layout.add (std::make_unique<juce::AudioParameterFloat> (id ("pan"), prefix + "Pan", linear (-1.0f, 1.0f),
                                                             d.pan, attributes.pan));
    percent ("niva", "Niva", 0.75f);
}

void addGlobals (Layout& layout, const Attributes& attributes)
{
    const auto percent = [&] (const char* id, const char* name, float def) {
        layout.add (std::make_unique<juce::AudioParameterFloat> (pid (id), name, linear (0.0f, 1.0f), def,
                                                                 attributes.percent));
    };
    const auto choice = [&] (const char* id, const char* name, const juce::StringArray& items, int def) {
        layout.add (std::make_unique<juce::AudioParameterChoice> (pid (id), name, items, def));
    };

    choice ("skala", "Skala", scaleNames(), 0);
    choice ("grund", "Grundton", rootNames(), 5);
    choice ("ackord", "Ackord", chordNames(), 0);
    choice ("ettan", "Ettan", ettanNames(), 3);
    choice ("keys", "Klaviatur", keyModeNames(), 0);
    choice ("spel", "Spela med", juce::StringArray { "Smed 1", "Smed 2", "Smed 3", "Smed 4" }, 1);
    layout.add (std::make_unique<juce::AudioParameterInt> (pid ("seed"), "Slinga", 0, 9999, 2026));
    percent ("dejavu", "Deja vu", 0.8f);
    percent ("kaos", "Kaos", 0.2f);
    layout.add (std::make_unique<juce::AudioParameterBool> (pid ("harda"), "Harda", false));
    percent ("sympati", "Sympati", 0.25f);
    percent ("gnistor", "Gnistor", 0.2f);
    percent ("hardning", "Hardning", 0.0f);
    percent ("rost", "Rost", 0.0f);
    percent ("sub", "Sub", 0.0f);
    layout.add (std::make_unique<juce::AudioParameterFloat> (pid ("hammare"), "Hammare", linear (0.0f, 1.0f), 0.5f,
                                                             attributes.bipolar));
    percent ("glod", "Glod", 0.5f);
    percent ("eko", "Eko", 0.2f);
    choice ("ekotid", "Ekotid", echoTimeNames(), 1);
    percent ("rum", "Rum", 0.2f);
    layout.add (std::make_unique<juce::AudioParameterFloat> (pid ("volym"), "Volym", linear (-30.0f, 6.0f), -3.0f,
                                                             attributes.decibel));
}
} // namespace

juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout()
{
    const Attributes attributes;
    Layout layout;
    for (int n = 0; n < numSmiths; ++n)
        addSmith (layout, n, attributes);
    addGlobals (layout, attributes);
    return layout;
}
