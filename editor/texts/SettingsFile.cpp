/*
 * Locates the settings file that holds the language and reads or writes it. Every function builds
 * its Options through settingsOptions, so all of them agree on the folder, name and suffix.
 */
#include "editor/texts/SettingsFile.h"

#include "editor/texts/Texts.h"

namespace
{
const char* const languageKey = "sprak";

juce::PropertiesFile::Options options()
{
    juce::PropertiesFile::Options o;
    return settingsOptions (o);
}

juce::String readLanguageFrom (const juce::File& file)
{
    const juce::PropertiesFile settings (file, options());
    return settings.getValue (languageKey, {});
}
} // namespace

juce::File settingsFile()
{
    const auto o = options();
#if JUCE_LINUX || JUCE_BSD
    // A relative XDG_CONFIG_HOME is invalid and ignored, as other programs ignore it.
    const auto configured = juce::SystemStats::getEnvironmentVariable ("XDG_CONFIG_HOME", {});
    // An unset variable gives an empty string, which is not absolute, so it falls back to
    // ~/.config.
    const auto base = juce::File::isAbsolutePath (configured)
                          ? juce::File (configured)
                          : juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile (".config");
    return base.getChildFile (o.folderName).getChildFile (o.applicationName + o.filenameSuffix);
#else
    return o.getDefaultFile();
#endif
}

juce::File oldSettingsFile()
{
#if JUCE_LINUX || JUCE_BSD
    return options().getDefaultFile();
#else
    return {};
#endif
}

juce::String readStoredLanguage()
{
    const auto file = settingsFile();
    if (file.existsAsFile())
        return readLanguageFrom (file);

    const auto old = oldSettingsFile();
    // When both paths coincide, the first branch has already handled the file. The old file is
    // then not read again.
    if (old == juce::File() || old == file || ! old.existsAsFile())
        return {};

    const auto language = readLanguageFrom (old);
    if (language.isNotEmpty())
        writeStoredLanguage (language);
    return language;
}

void writeStoredLanguage (const juce::String& value)
{
    juce::PropertiesFile settings (settingsFile(), options());
    settings.setValue (languageKey, value);
    // A refused write just leaves the old choice.
    settings.saveIfNeeded();
}
