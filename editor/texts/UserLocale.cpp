#include "editor/texts/UserLocale.h"

#include <cstdlib>

// Where the names come from:
//
// - Windows: SystemStats::getUserLanguage is the ISO 639 name of the user's
//   default locale, already "en" when the system cannot give it, and
//   getDisplayLanguage the first preferred interface language.
// - macOS: the same two calls, answered from the current CFLocale and the
//   preferred-languages list.
// - Linux and the BSDs: read from the environment, as the C library resolves
//   the messages category. The user's language is that of the first non-empty
//   of LC_ALL, LC_MESSAGES and LANG ("sv_SE.UTF-8" gives "sv"; "C" and "POSIX"
//   give none). The display language is the first entry of GNU's LANGUAGE
//   priority list ("sv:en" gives "sv"), or "en" when it is unset, as on Windows.
//   JUCE's own Linux query is not used: it switches the whole process to the
//   environment's locale with setlocale, which would change number formatting
//   for everything else running in the host.

namespace
{
juce::String firstSet (const std::function<juce::String (const char*)>& environment,
                       std::initializer_list<const char*> names)
{
    for (auto* name : names)
    {
        auto value = environment (name);

        if (value.isNotEmpty())
            return value;
    }

    return {};
}
} // namespace

juce::String posixLanguageName (const juce::String& localeName)
{
    const auto language = localeName.initialSectionNotContaining ("_.@");

    if (language == "C" || language == "POSIX")
        return {};

    return language;
}

LocaleLanguages posixLocaleLanguages (const std::function<juce::String (const char*)>& environment)
{
    LocaleLanguages languages;
    languages.userLanguage = posixLanguageName (firstSet (environment, { "LC_ALL", "LC_MESSAGES", "LANG" }));

    for (auto& entry : juce::StringArray::fromTokens (environment ("LANGUAGE"), ":", {}))
    {
        if (entry.isNotEmpty())
        {
            languages.displayLanguage = entry;
            break;
        }
    }

    if (languages.displayLanguage.isEmpty())
        languages.displayLanguage = "en";

    return languages;
}

LocaleLanguages queryLocaleLanguages()
{
   #if JUCE_WINDOWS || JUCE_MAC
    return { juce::SystemStats::getUserLanguage(), juce::SystemStats::getDisplayLanguage() };
   #else
    return posixLocaleLanguages ([] (const char* name) {
        const auto* value = std::getenv (name);
        return value != nullptr ? juce::String::fromUTF8 (value) : juce::String();
    });
   #endif
}

bool isSwedishLanguage (const LocaleLanguages& languages)
{
    const auto user = languages.userLanguage.isEmpty() ? juce::String ("en") : languages.userLanguage;

    if (user.startsWith ("sv"))
        return true;

    return languages.displayLanguage.startsWith ("sv");
}
