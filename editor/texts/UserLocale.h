#pragma once

#include <juce_core/juce_core.h>

#include <functional>

// The two names the default interface language is decided from.
struct LocaleLanguages
{
    // ISO 639 name of the user's locale ("sv", "en"); empty when the system gives none.
    juce::String userLanguage;
    // The user's preferred interface language ("sv-SE", "en-US").
    juce::String displayLanguage;
};

// What this system reports for the current user.
LocaleLanguages queryLocaleLanguages();

// The same names read from a POSIX environment, through the given lookup
// (which returns an empty string for an unset variable).
LocaleLanguages posixLocaleLanguages (const std::function<juce::String (const char*)>& environment);

// The language part of a POSIX locale name: "sv_SE.UTF-8@euro" gives "sv";
// "C", "POSIX" and the empty name give the empty string (no language).
juce::String posixLanguageName (const juce::String& localeName);

// Swedish when the user's language begins with "sv" (a missing one counts as
// "en"), else when the display language does. Both tests are case-sensitive.
bool isSwedishLanguage (const LocaleLanguages& languages);
