/*
 * Checks how the user's language is judged Swedish. isSwedishLanguage decides from a user language
 * and a display language. posixLocaleLanguages builds that pair from locale environment variables
 * through a lookup function, and posixLanguageName cuts a locale name down to its language. On
 * platforms other than Windows and macOS, isSwedishLocale is also run against the real process
 * environment, which ScopedEnvironment sets for each case.
 */
#include "editor/texts/Texts.h"
#include "editor/texts/UserLocale.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>

namespace
{
struct DecisionCase
{
    const char* userLanguage; // empty: the system gave none
    const char* displayLanguage;
    bool swedish;
};

class UserLocaleDecision : public ::testing::TestWithParam<DecisionCase> {};

// In these rows the answer is Swedish when either field begins with lowercase "sv". The row "de"
// with "sv-FI" shows that the display language can decide on its own.
TEST_P (UserLocaleDecision, SwedishFromTheUserLanguageElseTheDisplayLanguage)
{
    const auto& c = GetParam();
    EXPECT_EQ (isSwedishLanguage ({ c.userLanguage, c.displayLanguage }), c.swedish);
}

INSTANTIATE_TEST_SUITE_P (
    Cases, UserLocaleDecision,
    ::testing::Values (
        DecisionCase { "sv", "en-US", true },
        DecisionCase { "sv", "", true },
        DecisionCase { "", "sv-SE", true },
        DecisionCase { "", "sv", true },
        DecisionCase { "en", "en-US", false },
        DecisionCase { "de", "en-GB", false },
        DecisionCase { "de", "sv-FI", true },
        DecisionCase { "", "en", false },
        DecisionCase { "", "", false },
        // Case-sensitive, and "sv" must lead.
        DecisionCase { "SV", "EN", false },
        DecisionCase { "en", "Sv-SE", false },
        DecisionCase { "se", "fi-SV", false },
        DecisionCase { "nb", "no", false }));

//==============================================================================
struct EnvironmentCase
{
    // Only the variables in this map are visible; any other name reads as empty.
    std::map<std::string, std::string> variables;
    const char* userLanguage;
    const char* displayLanguage;
    bool swedish;
};

class UserLocalePosix : public ::testing::TestWithParam<EnvironmentCase> {};

TEST_P (UserLocalePosix, ReadsTheMessagesLocaleAndLanguageList)
{
    const auto& c = GetParam();
    // The lookup returns an empty string for a missing name, so unset and empty variables look the
    // same to the code under test.
    const auto languages = posixLocaleLanguages ([&c] (const char* name) {
        const auto found = c.variables.find (name);
        return found != c.variables.end() ? juce::String (found->second) : juce::String();
    });

    EXPECT_EQ (languages.userLanguage, juce::String (c.userLanguage));
    EXPECT_EQ (languages.displayLanguage, juce::String (c.displayLanguage));
    EXPECT_EQ (isSwedishLanguage (languages), c.swedish);
}

// The user language comes from the first non-empty of LC_ALL, LC_MESSAGES and LANG. A C or POSIX
// value is not skipped: it hides LANG and gives no language. The display language comes from
// LANGUAGE and is "en" in every row without one.
INSTANTIATE_TEST_SUITE_P (
    Cases, UserLocalePosix,
    ::testing::Values (
        EnvironmentCase { { { "LANG", "sv_SE.UTF-8" } }, "sv", "en", true },
        EnvironmentCase { { { "LANG", "sv_FI@euro" } }, "sv", "en", true },
        EnvironmentCase { { { "LANG", "sv" } }, "sv", "en", true },
        EnvironmentCase { { { "LANG", "en_US.UTF-8" } }, "en", "en", false },
        EnvironmentCase { { { "LANG", "de_DE.UTF-8" } }, "de", "en", false },
        // LC_ALL overrides LC_MESSAGES, which overrides LANG; empty ones are skipped.
        EnvironmentCase { { { "LANG", "sv_SE.UTF-8" }, { "LC_MESSAGES", "en_GB.UTF-8" } }, "en", "en", false },
        EnvironmentCase { { { "LANG", "en_US.UTF-8" }, { "LC_MESSAGES", "sv_SE.UTF-8" } }, "sv", "en", true },
        EnvironmentCase { { { "LC_ALL", "sv_SE.UTF-8" }, { "LC_MESSAGES", "en_GB" }, { "LANG", "en_US" } }, "sv", "en", true },
        EnvironmentCase { { { "LC_ALL", "" }, { "LANG", "sv_SE.UTF-8" } }, "sv", "en", true },
        // The C locale names no language: the display language decides.
        EnvironmentCase { { { "LANG", "C.UTF-8" } }, "", "en", false },
        EnvironmentCase { { { "LC_ALL", "POSIX" }, { "LANG", "sv_SE.UTF-8" } }, "", "en", false },
        EnvironmentCase { { { "LC_ALL", "C" }, { "LANGUAGE", "sv:en" } }, "", "sv", true },
        EnvironmentCase { {}, "", "en", false },
        // LANGUAGE is a priority list; its first non-empty entry counts.
        EnvironmentCase { { { "LANG", "en_US.UTF-8" }, { "LANGUAGE", "sv_SE:en" } }, "en", "sv_SE", true },
        EnvironmentCase { { { "LANG", "en_US.UTF-8" }, { "LANGUAGE", ":de:sv" } }, "en", "de", false },
        EnvironmentCase { { { "LANG", "de_AT.UTF-8" }, { "LANGUAGE", "en_GB:sv" } }, "de", "en_GB", false }));

TEST (UserLocalePosix, LanguageNameIsTheLeadingPart)
{
    // The language is the part before the first "_", "." or "@". C, POSIX and their variants, like
    // the empty string, give an empty name.
    const struct { const char* locale; const char* language; } cases[] {
        { "sv_SE.UTF-8", "sv" }, { "sv_SE", "sv" }, { "sv.UTF-8", "sv" }, { "sv_FI@euro", "sv" },
        { "sv@euro", "sv" }, { "en", "en" }, { "C", "" }, { "C.UTF-8", "" }, { "POSIX", "" }, { "", "" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (posixLanguageName (c.locale), juce::String (c.language)) << c.locale;
}

#if ! (JUCE_WINDOWS || JUCE_MAC)
// Sets environment variables for one scope and puts the old values back.
class ScopedEnvironment
{
public:
    // Each of the four locale variables is either set from the map or unset, so the test never
    // sees values from the surrounding environment.
    explicit ScopedEnvironment (const std::map<std::string, std::string>& values)
    {
        for (const auto* name : { "LC_ALL", "LC_MESSAGES", "LANG", "LANGUAGE" })
        {
            // Keeps the earlier value so the destructor can restore it.
            if (const auto* old = std::getenv (name))
                saved[name] = old;

            const auto found = values.find (name);

            if (found != values.end())
                ::setenv (name, found->second.c_str(), 1);
            else
                ::unsetenv (name);
        }
    }

    ~ScopedEnvironment()
    {
        // Variables that were unset at construction are unset again rather than left with the
        // test's value.
        for (const auto* name : { "LC_ALL", "LC_MESSAGES", "LANG", "LANGUAGE" })
        {
            const auto found = saved.find (name);

            if (found != saved.end())
                ::setenv (name, found->second.c_str(), 1);
            else
                ::unsetenv (name);
        }
    }

    ScopedEnvironment (const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator= (const ScopedEnvironment&) = delete;

private:
    std::map<std::string, std::string> saved;
};

// isSwedishLocale takes no lookup here, so each case goes through the real environment. The row
// with LANG "C" and LANGUAGE "sv" shows that the display language still counts.
TEST (UserLocalePosix, SystemQueryReadsTheProcessEnvironment)
{
    const struct
    {
        std::map<std::string, std::string> variables;
        bool swedish;
    } cases[] {
        { { { "LANG", "sv_SE.UTF-8" } }, true },
        { { { "LANG", "en_US.UTF-8" } }, false },
        { { { "LC_MESSAGES", "sv_SE.UTF-8" }, { "LANG", "de_DE.UTF-8" } }, true },
        { { { "LANG", "C" }, { "LANGUAGE", "sv" } }, true },
        { {}, false },
    };

    for (const auto& c : cases)
    {
        // Each row gets its own environment scope, which is restored before the next row.
        const ScopedEnvironment environment (c.variables);
        EXPECT_EQ (isSwedishLocale(), c.swedish);
    }
}
#endif
} // namespace
