#include "engine/export/TempFolder.h"

#include "support/ScopedTmpDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace
{
mode_t modeOf (const juce::File& f)
{
    struct stat info {};
    lstat (f.getFullPathName().toRawUTF8(), &info);
    return info.st_mode;
}

juce::File privateFolderIn (const juce::File& base)
{
    return base.getChildFile ("braxel-" + juce::String ((juce::uint64) geteuid()));
}

TEST (TempFolder, MakesAPrivateFolderInsideTmpdir)
{
    ScopedTmpDir tmp;
    const auto folder = userTempFolder();
    ASSERT_TRUE (folder.isDirectory());
    EXPECT_EQ (folder, privateFolderIn (tmp.path()));
    EXPECT_EQ (modeOf (folder) & 0777, 0700u);
    // A second call finds it and keeps it.
    EXPECT_EQ (userTempFolder(), folder);
}

TEST (TempFolder, ReadsTmpdirOnEveryCall)
{
    ScopedTmpDir first;
    const auto a = userTempFolder();
    {
        ScopedTmpDir second;
        const auto b = userTempFolder();
        EXPECT_TRUE (b.isAChildOf (second.path()));
    }
    EXPECT_EQ (userTempFolder(), a);
}

struct Refusal
{
    const char* name;
    void (*prepare) (const juce::File& privateFolder);
};

TEST (TempFolder, RefusesAFolderOthersCouldTamperWith)
{
    const Refusal cases[] {
        { "open to others",
          [] (const juce::File& f) {
              f.createDirectory();
              chmod (f.getFullPathName().toRawUTF8(), 0777);
          } },
        { "group readable",
          [] (const juce::File& f) {
              f.createDirectory();
              chmod (f.getFullPathName().toRawUTF8(), 0750);
          } },
        { "symbolic link to a private folder",
          [] (const juce::File& f) {
              const auto elsewhere = f.getSiblingFile ("elsewhere");
              elsewhere.createDirectory();
              chmod (elsewhere.getFullPathName().toRawUTF8(), 0700);
              ASSERT_EQ (symlink (elsewhere.getFullPathName().toRawUTF8(), f.getFullPathName().toRawUTF8()), 0);
          } },
        { "a plain file", [] (const juce::File& f) { f.replaceWithText ("x"); } },
    };
    for (const auto& c : cases)
    {
        ScopedTmpDir tmp;
        c.prepare (privateFolderIn (tmp.path()));
        EXPECT_FALSE (userTempFolder().exists()) << c.name;
    }
}

TEST (TempFolder, RefusesAnUnusableBase)
{
    ScopedTmpDir tmp;
    const auto file = tmp.path().getChildFile ("not-a-folder");
    file.replaceWithText ("x");
    for (const auto* base : { file.getFullPathName().toRawUTF8(), "/", "/proc" })
    {
        setenv ("TMPDIR", base, 1);
        EXPECT_FALSE (userTempFolder().exists()) << base;
    }
}
} // namespace
