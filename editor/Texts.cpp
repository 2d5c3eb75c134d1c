/*
 * The locale always counts as Swedish, so the English flag starts false; tr returns its input
 * unchanged, translateTree and settingsOptions change nothing, and both description lists are
 * empty.
 */
#include "editor/Texts.h"

// Placeholder bodies until the text table lands.

bool languageLoaded = false;

bool isSwedishLocale()
{
    return true;
}

bool& englishFlag()
{
    static bool flag = ! isSwedishLocale();
    return flag;
}

juce::String tr (const juce::String& swedish)
{
    return swedish;
}

void translateTree (juce::Component*) {}

const juce::StringArray& anvilDescriptions()
{
    static const juce::StringArray list;
    return list;
}

const juce::StringArray& hammerDescriptions()
{
    static const juce::StringArray list;
    return list;
}

juce::PropertiesFile::Options& settingsOptions (juce::PropertiesFile::Options& options)
{
    return options;
}
