#pragma once

#include "editor/texts/SettingsFile.h"
#include "editor/texts/Texts.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace juce::detail
{
// JUCE's own event loop step; the headless test runner has no loop of its own.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce::detail

namespace editortest
{
// Runs the messages already posted (callAsync, async change notices).
inline void runPendingMessages()
{
    for (int i = 0; i < 1000 && juce::detail::dispatchNextMessageOnSystemQueue (true); ++i)
    {
    }
}

// Points HOME and XDG_CONFIG_HOME at a fresh folder for the life of the
// object, so that the program's settings file is read and written there and
// never in the real user's folders.
class ScopedHome
{
public:
    ScopedHome()
    {
        remember ("HOME", previousHome);
        remember ("XDG_CONFIG_HOME", previousConfig);
        const auto name = "braxel-home-" + juce::String::toHexString (juce::Random::getSystemRandom().nextInt64());
        folder = juce::File ("/tmp").getNonexistentChildFile (name, {});
        folder.createDirectory();
        setenv ("HOME", folder.getFullPathName().toRawUTF8(), 1);
        setenv ("XDG_CONFIG_HOME", folder.getChildFile (".config").getFullPathName().toRawUTF8(), 1);
    }

    ~ScopedHome()
    {
        restore ("HOME", previousHome);
        restore ("XDG_CONFIG_HOME", previousConfig);
        folder.deleteRecursively (false);
    }

    const juce::File& path() const { return folder; }

    // Where the program keeps its language while this object lives.
    static juce::File settingsFile() { return ::settingsFile(); }

    static void storeLanguage (const juce::String& value) { writeStoredLanguage (value); }

    static juce::String storedLanguage() { return languageIn (::settingsFile()); }

    static juce::String languageIn (const juce::File& file)
    {
        juce::PropertiesFile::Options options;
        const juce::PropertiesFile settings (file, settingsOptions (options));
        return settings.getValue ("sprak", "<none>");
    }

private:
    static void remember (const char* name, std::optional<std::string>& slot)
    {
        if (const char* value = std::getenv (name))
            slot = value;
    }

    static void restore (const char* name, const std::optional<std::string>& slot)
    {
        if (slot)
            setenv (name, slot->c_str(), 1);
        else
            unsetenv (name);
    }

    juce::File folder;
    std::optional<std::string> previousHome, previousConfig;
};

// Puts the process-wide language back as it was when the test began.
class ScopedLanguage
{
public:
    ScopedLanguage() : english (englishFlag()), loaded (languageLoaded) {}
    ~ScopedLanguage()
    {
        englishFlag() = english;
        languageLoaded = loaded;
    }

    static void set (bool useEnglish)
    {
        englishFlag() = useEnglish;
        languageLoaded = true;
    }

private:
    bool english, loaded;
};
} // namespace editortest
