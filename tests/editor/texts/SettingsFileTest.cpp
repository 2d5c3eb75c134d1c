/*
 * Checks where the settings file lives and how the stored language moves from the old file under
 * the home folder to the new one under the config folder. Each case runs inside its own
 * ScopedHome. The language is the "sprak" key, written through settingsOptions so that these files
 * match what the editor writes.
 */
#include "support/EditorTestSupport.h"
#include "editor/texts/SettingsFile.h"

#include <gtest/gtest.h>

#include <cstdlib>

using editortest::ScopedHome;

namespace
{
// Writes the key the way the editor's own settings would, and stops the test at once if the file
// cannot be saved.
void writeLanguage (const juce::File& file, const juce::String& value)
{
    juce::PropertiesFile::Options options;
    juce::PropertiesFile settings (file, settingsOptions (options));
    settings.setValue ("sprak", value);
    ASSERT_TRUE (settings.saveIfNeeded()) << file.getFullPathName();
}
} // namespace

TEST (SettingsFile, LivesUnderTheConfigFolderLinuxNamesForSettings)
{
    ScopedHome home;
    const auto config = home.path().getChildFile ("elsewhere");

    struct Case
    {
        const char* name;
        const char* xdgConfigHome; // nullptr: unset
        juce::File folder;
    };
    // Only an absolute XDG_CONFIG_HOME moves the file. Unset, empty and relative values all fall
    // back to .config in the home folder, and the old location never moves.
    const Case cases[] {
        { "XDG_CONFIG_HOME set", config.getFullPathName().toRawUTF8(), config },
        { "XDG_CONFIG_HOME unset", nullptr, home.path().getChildFile (".config") },
        { "XDG_CONFIG_HOME empty", "", home.path().getChildFile (".config") },
        { "XDG_CONFIG_HOME relative is ignored", "relative/config", home.path().getChildFile (".config") },
    };
    for (const auto& c : cases)
    {
        // The variable is set or cleared before each lookup, so every case starts from its own
        // state rather than the previous row's.
        if (c.xdgConfigHome != nullptr)
            setenv ("XDG_CONFIG_HOME", c.xdgConfigHome, 1);
        else
            unsetenv ("XDG_CONFIG_HOME");
        EXPECT_EQ (settingsFile(), c.folder.getChildFile ("Quindelvar").getChildFile ("TRUMSALONGEN.settings")) << c.name;
        EXPECT_EQ (oldSettingsFile(), home.path().getChildFile ("Quindelvar").getChildFile ("TRUMSALONGEN.settings"))
            << c.name;
    }
}

TEST (SettingsFile, WritesAndReadsTheLanguageInTheNewPlaceOnly)
{
    ScopedHome home;
    // With no file at all the language reads as an empty string.
    EXPECT_EQ (readStoredLanguage(), "");
    EXPECT_FALSE (settingsFile().exists()) << "reading creates nothing";

    writeStoredLanguage ("en");
    EXPECT_TRUE (settingsFile().existsAsFile());
    EXPECT_FALSE (oldSettingsFile().exists());
    EXPECT_FALSE (home.path().getChildFile ("Quindelvar").exists()) << "no visible folder in the home folder";
    EXPECT_EQ (readStoredLanguage(), "en");
}

TEST (SettingsFile, AnOldFileAloneIsReadOnceAndCarriedOver)
{
    struct Case
    {
        const char* name;
        const char* old;      // nullptr: no old file
        const char* current;  // nullptr: no new file
        const char* read;
        const char* newAfter; // "<none>": no new file afterwards
    };
    // Two rows leave no new file: an old file holding an empty language is not carried over, and
    // nothing is created when neither file exists.
    const Case cases[] {
        { "only the old file", "en", nullptr, "en", "en" },
        { "only the old file, Swedish", "sv", nullptr, "sv", "sv" },
        { "both: the new one wins", "en", "sv", "sv", "sv" },
        { "old file without a language", "", nullptr, "", "<none>" },
        { "neither", nullptr, nullptr, "", "<none>" },
    };
    for (const auto& c : cases)
    {
        ScopedHome home;
        if (c.old != nullptr)
            writeLanguage (oldSettingsFile(), c.old);
        if (c.current != nullptr)
            writeLanguage (settingsFile(), c.current);

        EXPECT_EQ (readStoredLanguage(), c.read) << c.name;
        const auto after = settingsFile().existsAsFile() ? ScopedHome::languageIn (settingsFile()) : juce::String ("<none>");
        EXPECT_EQ (after, c.newAfter) << c.name;
        if (c.old != nullptr)
        {
            EXPECT_EQ (ScopedHome::languageIn (oldSettingsFile()), c.old) << c.name << ": the old file is left as it was";
        }

        // Once carried over, the new file answers even if the old one changes.
        if (c.old != nullptr && juce::String (c.old).isNotEmpty())
        {
            // Changing the old file after the first read must not change the answer, which shows
            // the value now comes from the new file.
            writeLanguage (oldSettingsFile(), "xx");
            EXPECT_EQ (readStoredLanguage(), c.read) << c.name;
        }
    }
}
