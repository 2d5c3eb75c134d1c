#include "engine/export/TempFolder.h"

#include <utility>

#if ! JUCE_WINDOWS
 #include <cerrno>
 #include <cstdlib>
 #include <fcntl.h>
 #include <sys/stat.h>
 #include <unistd.h>
#endif

TempFolder::TempFolder (int descriptorToHold, juce::File where)
    : descriptor (descriptorToHold), folder (where), attempted (std::move (where))
{
}

TempFolder::TempFolder (juce::File refusedAt) : attempted (std::move (refusedAt)) {}

TempFolder::TempFolder (TempFolder&& other) noexcept
    : descriptor (std::exchange (other.descriptor, -1)),
      folder (std::exchange (other.folder, juce::File())),
      attempted (std::exchange (other.attempted, juce::File()))
{
}

TempFolder& TempFolder::operator= (TempFolder&& other) noexcept
{
    if (this != &other)
    {
        close();
        descriptor = std::exchange (other.descriptor, -1);
        folder = std::exchange (other.folder, juce::File());
        attempted = std::exchange (other.attempted, juce::File());
    }
    return *this;
}

TempFolder::~TempFolder() { close(); }

bool TempFolder::isValid() const noexcept { return folder != juce::File(); }

namespace
{
juce::String temporaryNameFor (const char* name)
{
    return "." + juce::String (name) + "." + juce::String::toHexString (juce::Random::getSystemRandom().nextInt64());
}

// A few names are enough: each is random, and a taken one fails at once.
constexpr int temporaryNameAttempts = 8;
} // namespace

#if JUCE_WINDOWS

TempFolder TempFolder::open()
{
    // JUCE asks GetTempPathW for this location.
    const auto where = juce::File::getSpecialLocation (juce::File::tempDirectory);
    if (! where.isDirectory() || where.isRoot())
        return TempFolder (where);
    return TempFolder (-1, where);
}

void TempFolder::close() noexcept {}

bool TempFolder::writeFile (const char* name, const void* data, size_t size) const
{
    if (! isValid())
        return false;
    for (int attempt = 0; attempt < temporaryNameAttempts; ++attempt)
    {
        const auto temporary = folder.getChildFile (temporaryNameFor (name));
        if (temporary.exists())
            continue;
        bool written = false;
        {
            juce::FileOutputStream out (temporary);
            written = out.openedOk() && out.write (data, size) && (out.flush(), out.getStatus().wasOk());
        }
        // flush() ends in FlushFileBuffers, so the bytes are on disk here.
        // moveFileTo would delete the old file before the move; ReplaceFile
        // swaps the new one in without a moment where neither is there.
        if (written && temporary.replaceFileIn (folder.getChildFile (name)))
            return true;
        temporary.deleteFile();
        return false;
    }
    return false;
}

#else

namespace
{
struct Descriptor
{
    Descriptor() = default;
    explicit Descriptor (int toHold) : fd (toHold) {}
    Descriptor (Descriptor&& other) noexcept : fd (other.release()) {}
    Descriptor& operator= (Descriptor&&) = delete;
    ~Descriptor()
    {
        if (fd >= 0)
            ::close (fd);
    }
    int release() { return std::exchange (fd, -1); }

    int fd = -1;
};

// A base folder as named, with "." and ".." and links resolved before it is
// judged, so that "/tmp/.." is seen as the root it names. Empty when it names
// nothing usable: unset, relative (it would depend on the working directory),
// missing, or the root.
juce::String resolvedBase (const char* named)
{
    if (named == nullptr || named[0] != '/')
        return {};
    char* resolved = realpath (named, nullptr);
    if (resolved == nullptr)
        return {};
    const auto path = juce::String::fromUTF8 (resolved);
    std::free (resolved);
    return path == "/" ? juce::String() : path;
}

// Opens a base folder when nobody but root and the user could swap what
// stands in it: a directory owned by one of them, which others may write to
// only with the sticky bit. Group-writable folders are the group's choice.
Descriptor openBase (const juce::String& path, uid_t uid)
{
    Descriptor base { ::open (path.toRawUTF8(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC) };
    struct stat info {};
    if (base.fd < 0 || fstat (base.fd, &info) != 0 || ! S_ISDIR (info.st_mode))
        return {};
    if (info.st_uid != 0 && info.st_uid != uid)
        return {};
    if ((info.st_mode & S_IWOTH) != 0 && (info.st_mode & S_ISVTX) == 0)
        return {};
    return base;
}

// Only the permission bits are judged: a folder made in a set-group-ID base
// inherits that bit, and the set-ID bits give nobody access.
bool isPrivate (int fd, uid_t uid)
{
    struct stat info {};
    return fstat (fd, &info) == 0 && S_ISDIR (info.st_mode) && info.st_uid == uid
           && (info.st_mode & (S_IRWXU | S_IRWXG | S_IRWXO)) == S_IRWXU;
}

bool writeAll (int fd, const void* data, size_t size)
{
    const auto* bytes = static_cast<const char*> (data);
    while (size > 0)
    {
        const auto n = ::write (fd, bytes, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        bytes += n;
        size -= (size_t) n;
    }
    return true;
}
} // namespace

TempFolder TempFolder::open() { return openIn (std::getenv ("TMPDIR"), "/tmp"); }

TempFolder TempFolder::openIn (const char* preferredBase, const char* fallbackBase)
{
    const auto uid = geteuid();
    const auto name = "braxel-" + juce::String ((juce::uint64) uid);
    juce::File attempted;

    for (const char* named : { preferredBase, fallbackBase })
    {
        const auto base = resolvedBase (named);
        if (base.isEmpty())
            continue;
        attempted = juce::File (base).getChildFile (name);

        const auto baseFolder = openBase (base, uid);
        if (baseFolder.fd < 0)
            continue;
        const bool made = mkdirat (baseFolder.fd, name.toRawUTF8(), 0700) == 0;
        if (! made && errno != EEXIST)
            continue; // nothing of ours can go here

        // O_NOFOLLOW: a symbolic link planted under our name is refused, not followed.
        Descriptor own { openat (baseFolder.fd, name.toRawUTF8(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC) };
        if (own.fd >= 0 && isPrivate (own.fd, uid))
            return TempFolder (own.release(), attempted);
        // One we made ourselves (a umask that takes the owner's bits) is
        // removed again; one that stood there is left for the user to see.
        if (made)
            unlinkat (baseFolder.fd, name.toRawUTF8(), AT_REMOVEDIR);
        return TempFolder (attempted);
    }
    return TempFolder (attempted);
}

void TempFolder::close() noexcept
{
    if (descriptor >= 0)
        ::close (descriptor);
    descriptor = -1;
}

bool TempFolder::writeFile (const char* name, const void* data, size_t size) const
{
    if (descriptor < 0)
        return false;

    juce::String temporary;
    Descriptor file;
    for (int attempt = 0; attempt < temporaryNameAttempts && file.fd < 0; ++attempt)
    {
        temporary = temporaryNameFor (name);
        file.fd = openat (descriptor, temporary.toRawUTF8(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (file.fd < 0 && errno != EEXIST)
            return false;
    }
    if (file.fd < 0)
        return false;

    const bool written = writeAll (file.fd, data, size) && fsync (file.fd) == 0 && ::close (file.release()) == 0;
    if (written && renameat (descriptor, temporary.toRawUTF8(), descriptor, name) == 0)
        return true;
    unlinkat (descriptor, temporary.toRawUTF8(), 0);
    return false;
}

#endif
