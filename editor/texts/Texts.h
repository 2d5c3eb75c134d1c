#pragma once

#include <juce_data_structures/juce_data_structures.h>
#include <juce_gui_basics/juce_gui_basics.h>

// Every interface text is written in Swedish where it is set or painted and
// shown through tr(), which gives the English text while the interface is English.

// Whether the user's language is Swedish; the default interface language follows it.
bool isSwedishLocale();

// Process-wide: true while English is chosen. First use sets it from the locale.
bool& englishFlag();

// Set by the first editor once it has resolved the language; before that the
// interface counts as Swedish whatever englishFlag() holds.
extern bool languageLoaded;

juce::String tr (const juce::String& swedish);

// Passes the texts set while a component tree was built (button and label
// texts, combo-box items, tooltips) through tr(), in place.
void translateTree (juce::Component* root);

// Swedish descriptions, indexed like the material and hammer choices.
const juce::StringArray& anvilDescriptions();
const juce::StringArray& hammerDescriptions();

// Fills the options of the program's own settings file (which holds the language).
juce::PropertiesFile::Options& settingsOptions (juce::PropertiesFile::Options& options);
