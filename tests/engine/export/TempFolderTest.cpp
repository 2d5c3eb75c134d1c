#include "engine/export/TempFolder.h"

#include "support/ScopedTmpDir.h"

#include <gtest/gtest.h>

#include <filesystem>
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

// Every entry, hidden ones too.
int entriesIn (const juce::File& folder)
{
    std::error_code error;
    int n = 0;
    for (auto it = std::filesystem::directory_iterator (folder.getFullPathName().toStdString(), error);
         it != std::filesystem::directory_iterator(); ++it)
        ++n;
    return n;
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
    const auto upToRoot = tmp.path().getFullPathName() + "/../..";
    for (const auto* base : { file.getFullPathName().toRawUTF8(), "/", "/proc", "/tmp/..", "/tmp/../", "/tmp/./..",
                              "//", "/.", "/tmp/../tmp/..", upToRoot.toRawUTF8() })
    {
        setenv ("TMPDIR", base, 1);
        EXPECT_FALSE (userTempFolder().exists()) << base;
        EXPECT_FALSE (privateFolderIn (juce::File ("/")).exists()) << base;
    }
}

TEST (TempFolder, ABaseWithDotsIsTakenAsTheFolderItNames)
{
    ScopedTmpDir tmp;
    const auto inner = tmp.path().getChildFile ("inner");
    inner.createDirectory();
    setenv ("TMPDIR", (inner.getFullPathName() + "/./../inner/..").toRawUTF8(), 1);
    EXPECT_EQ (userTempFolder(), privateFolderIn (tmp.path()));
    EXPECT_FALSE (privateFolderIn (inner).exists());
}

TEST (TempFolder, ABaseOthersCanWriteNeedsTheStickyBit)
{
    struct Case
    {
        mode_t mode;
        bool usable;
    };
    for (const auto& c : { Case { 0777, false }, Case { 0773, false }, Case { 01777, true }, Case { 0775, true },
                           Case { 0755, true } })
    {
        ScopedTmpDir tmp;
        chmod (tmp.path().getFullPathName().toRawUTF8(), c.mode);
        EXPECT_EQ (userTempFolder().isDirectory(), c.usable) << std::oct << c.mode;
        // A refused base is not written to at all.
        EXPECT_EQ (privateFolderIn (tmp.path()).exists(), c.usable) << std::oct << c.mode;
    }
}

TEST (TempFolder, WritesOnlyThroughTheFolderItOpened)
{
    ScopedTmpDir tmp;
    const auto held = TempFolder::open();
    ASSERT_TRUE (held.isValid());
    const auto original = held.path();

    // The folder is moved away and a link to another folder of ours is put
    // in its place: the file still goes into the folder that was opened.
    const auto moved = tmp.path().getChildFile ("moved");
    const auto trap = tmp.path().getChildFile ("trap");
    trap.createDirectory();
    ASSERT_EQ (rename (original.getFullPathName().toRawUTF8(), moved.getFullPathName().toRawUTF8()), 0);
    ASSERT_EQ (symlink (trap.getFullPathName().toRawUTF8(), original.getFullPathName().toRawUTF8()), 0);

    const char bytes[] = "forge";
    ASSERT_TRUE (held.writeFile ("a.mid", bytes, sizeof (bytes)));
    EXPECT_EQ (moved.getChildFile ("a.mid").getSize(), (juce::int64) sizeof (bytes));
    EXPECT_EQ (entriesIn (trap), 0);
    // A new open refuses the link.
    EXPECT_FALSE (TempFolder::open().isValid());
}

TEST (TempFolder, AFailedWriteLeavesNothingBehind)
{
    ScopedTmpDir tmp;
    const auto held = TempFolder::open();
    ASSERT_TRUE (held.isValid());
    // A folder at the target: the bytes are written, the rename cannot be.
    held.path().getChildFile ("taken").getChildFile ("keep").create();
    const char bytes[] = "forge";
    EXPECT_FALSE (held.writeFile ("taken", bytes, sizeof (bytes)));
    EXPECT_EQ (entriesIn (held.path()), 1); // the folder at the target
    EXPECT_FALSE (TempFolder().writeFile ("x", bytes, sizeof (bytes)));
}
} // namespace
