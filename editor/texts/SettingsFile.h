#pragma once

#include <juce_data_structures/juce_data_structures.h>

// The program's own settings file, which holds the interface language under
// the key "sprak". On Linux it lives where Linux keeps settings:
// $XDG_CONFIG_HOME (or ~/.config)/Quindelvar/TRUMSALONGEN.settings; elsewhere
// where JUCE puts the settings file of settingsOptions().

juce::File settingsFile();

// Where Linux builds used to keep it: $HOME/Quindelvar/TRUMSALONGEN.settings.
// Nonexistent elsewhere.
juce::File oldSettingsFile();

// The stored language ("en", "sv", ...), or an empty text when none is stored
// or the file cannot be read. When only the old file exists, its language is
// read and carried over into the new file, once, so it is not lost.
juce::String readStoredLanguage();

// Stores the language at once (not after the options' delay).
void writeStoredLanguage (const juce::String& value);
