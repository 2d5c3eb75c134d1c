#include "engine/export/TempFolder.h"

#include "support/ScopedTmpDir.h"
#include "support/UserTempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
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

void makeFolder (const juce::File& f, mode_t mode)
{
    f.createDirectory();
    chmod (f.getFullPathName().toRawUTF8(), mode);
}

TEST (TempFolder, RefusesAFolderOthersCouldTamperWith)
{
    const Refusal cases[] {
        { "open to others", [] (const juce::File& f) { makeFolder (f, 0777); } },
        { "group readable", [] (const juce::File& f) { makeFolder (f, 0750); } },
        { "group readable beside the set-group-ID bit", [] (const juce::File& f) { makeFolder (f, 02750); } },
        { "open to others beside the set-ID bits", [] (const juce::File& f) { makeFolder (f, 06707); } },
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
        // Refused, not passed over for /tmp: the user is told where.
        const auto folder = TempFolder::open();
        EXPECT_FALSE (folder.isValid()) << c.name;
        EXPECT_FALSE (folder.path().exists()) << c.name;
        EXPECT_EQ (folder.attemptedPath(), privateFolderIn (tmp.path())) << c.name;
    }
}

TEST (TempFolder, TakesAPrivateFolderWhateverItsSetIdBits)
{
    // Left behind by a base with the set-group-ID bit, which a new folder inherits.
    for (const mode_t mode : { 02700u, 04700u, 06700u })
    {
        ScopedTmpDir tmp;
        const auto own = privateFolderIn (tmp.path());
        makeFolder (own, mode);
        ASSERT_EQ (modeOf (own) & 07777, mode);
        const auto folder = TempFolder::open();
        ASSERT_TRUE (folder.isValid()) << std::oct << mode;
        EXPECT_EQ (folder.path(), own);
        const char bytes[] = "forge";
        EXPECT_TRUE (folder.writeFile ("a.mid", bytes, sizeof (bytes))) << std::oct << mode;
    }
}

TEST (TempFolder, AFolderItMadeAndCouldNotUseIsNotLeftBehind)
{
    // A umask that takes the owner's bits makes the new folder unusable.
    ScopedTmpDir tmp;
    const auto previous = umask (0277);
    const auto folder = TempFolder::open();
    umask (previous);
    EXPECT_FALSE (folder.isValid());
    EXPECT_FALSE (privateFolderIn (tmp.path()).exists());
}

// A base to test and a fallback of the test's own, so that no case depends on
// the real /tmp.
struct Bases
{
    ScopedTmpDir tmp;
    juce::File base = tmp.path().getChildFile ("base");
    juce::File fallback = tmp.path().getChildFile ("fallback");

    Bases()
    {
        base.createDirectory();
        fallback.createDirectory();
        chmod (base.getFullPathName().toRawUTF8(), 0755);
        chmod (fallback.getFullPathName().toRawUTF8(), 0755);
    }

    TempFolder open (const char* preferred) const
    {
        return TempFolder::openIn (preferred, fallback.getFullPathName().toRawUTF8());
    }
};

TEST (TempFolder, AnUnusableBaseGivesWayToTheFallback)
{
    const Bases bases;
    const auto file = bases.tmp.path().getChildFile ("not-a-folder");
    file.replaceWithText ("x");
    const auto missing = bases.tmp.path().getChildFile ("missing").getFullPathName();
    const auto upToRoot = bases.tmp.path().getFullPathName() + "/../..";
    for (const auto* base : { file.getFullPathName().toRawUTF8(), "/", "/proc", "/tmp/..", "/tmp/../", "/tmp/./..",
                              "//", "/.", "/tmp/../tmp/..", upToRoot.toRawUTF8(), missing.toRawUTF8(),
                              "relative/path", "", static_cast<const char*> (nullptr) })
    {
        const auto shown = juce::String (base == nullptr ? "(unset)" : base);
        const auto folder = bases.open (base);
        EXPECT_EQ (folder.path(), privateFolderIn (bases.fallback)) << shown;
        EXPECT_FALSE (privateFolderIn (juce::File ("/")).exists()) << shown;
    }

    // When the fallback is no better, there is no folder; never the root.
    for (const auto* fallback : { "/", "/tmp/..", missing.toRawUTF8(), "relative" })
    {
        EXPECT_FALSE (TempFolder::openIn ("/proc", fallback).isValid()) << fallback;
        EXPECT_FALSE (privateFolderIn (juce::File ("/")).exists()) << fallback;
    }
}

TEST (TempFolder, OpenReadsTmpdirAndFallsBackToTmp)
{
    ScopedTmpDir tmp;
    EXPECT_EQ (TempFolder::open().path(),
               TempFolder::openIn (tmp.path().getFullPathName().toRawUTF8(), nullptr).path());
    // Where it looks, not what it finds, so that the real /tmp's state does not matter.
    setenv ("TMPDIR", "relative", 1);
    EXPECT_EQ (TempFolder::open().attemptedPath(), TempFolder::openIn (nullptr, "/tmp").attemptedPath());
    EXPECT_TRUE (TempFolder::open().attemptedPath().isAChildOf (juce::File ("/tmp").getLinkedTarget()));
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

TEST (TempFolder, ABaseOthersCouldSwapThePrivateFolderInIsPassedOver)
{
    enum class Owner
    {
        user,
        root,
        another
    };
    struct Case
    {
        mode_t mode;
        Owner owner;
        bool usable;
    };
    const Case cases[] = {
        { 0777, Owner::user, false },  // anyone may rename entries
        { 0773, Owner::user, false },
        { 01777, Owner::user, true },  // sticky: only owners rename
        { 0775, Owner::user, true },   // group-writable, as decided
        { 0755, Owner::user, true },
        { 02775, Owner::user, true },  // a group's shared folder
        { 02770, Owner::user, true },
        { 0755, Owner::root, true },
        { 01777, Owner::root, true },  // as /tmp
        { 0755, Owner::another, false }, // the owner may rename anything in it
        { 01777, Owner::another, false },
        { 02775, Owner::another, false },
    };
    constexpr uid_t anotherUser = 4242;
    int skipped = 0;
    for (const auto& c : cases)
    {
        const auto owner = c.owner == Owner::another ? anotherUser : c.owner == Owner::root ? 0 : geteuid();
        std::ostringstream label;
        label << std::oct << c.mode << " owner " << std::dec << owner;
        SCOPED_TRACE (label.str());
        const Bases bases;
        const auto path = bases.base.getFullPathName().toRawUTF8();
        // Only root gives a folder away; a set-group-ID bit on a folder of a
        // group the user is not in is dropped. Such rows cannot be set up.
        if ((owner != geteuid() && chown (path, owner, (gid_t) owner) != 0) || chmod (path, c.mode) != 0
            || (modeOf (bases.base) & 07777) != c.mode)
        {
            ++skipped;
            continue;
        }

        const auto folder = bases.open (path);
        ASSERT_TRUE (folder.isValid());
        EXPECT_EQ (folder.path(), privateFolderIn (c.usable ? bases.base : bases.fallback));
        // A refused base is not written to at all.
        EXPECT_EQ (privateFolderIn (bases.base).exists(), c.usable);
        if (c.usable && (c.mode & S_ISGID) != 0)
        {
            EXPECT_NE (modeOf (folder.path()) & S_ISGID, 0u) << "the case meant: the new folder inherits the bit";
        }
    }
    if (skipped > 0)
        GTEST_SKIP() << skipped << " rows need root to give a folder to another owner";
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
