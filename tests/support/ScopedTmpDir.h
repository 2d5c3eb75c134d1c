#pragma once

#include <juce_core/juce_core.h>

#include <cstdlib>
#include <string>

// Points TMPDIR at a fresh folder of its own for the life of the object, and
// removes the folder afterwards. Each test process gets its own folder, so
// tests running side by side never share one.
class ScopedTmpDir
{
public:
    ScopedTmpDir()
    {
        if (const char* old = std::getenv ("TMPDIR"))
            previous = old;
        hadPrevious = std::getenv ("TMPDIR") != nullptr;
        const auto name = "braxel-test-" + juce::String::toHexString (juce::Random::getSystemRandom().nextInt64());
        folder = juce::File ("/tmp").getNonexistentChildFile (name, {});
        folder.createDirectory();
        setenv ("TMPDIR", folder.getFullPathName().toRawUTF8(), 1);
    }

    ~ScopedTmpDir()
    {
        if (hadPrevious)
            setenv ("TMPDIR", previous.c_str(), 1);
        else
            unsetenv ("TMPDIR");
        // Folders the tests closed must be opened again to be removed.
        for (const auto& f : folder.findChildFiles (juce::File::findDirectories, true))
            f.setReadOnly (false, false);
        folder.deleteRecursively (false);
    }

    const juce::File& path() const { return folder; }

private:
    juce::File folder;
    std::string previous;
    bool hadPrevious = false;
};
