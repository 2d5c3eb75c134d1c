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
    : descriptor (descriptorToHold), folder (std::move (where))
{
}

TempFolder::TempFolder (TempFolder&& other) noexcept
    : descriptor (std::exchange (other.descriptor, -1)), folder (std::move (other.folder))
{
    other.folder = juce::File();
}

TempFolder& TempFolder::operator= (TempFolder&& other) noexcept
{
    if (this != &other)
    {
        close();
        descriptor = std::exchange (other.descriptor, -1);
        folder = std::move (other.folder);
        other.folder = juce::File();
    }
    return *this;
}

TempFolder::~TempFolder() { close(); }

bool TempFolder::isValid() const noexcept { return folder != juce::File(); }

juce::File userTempFolder() { return TempFolder::open().path(); }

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
        return {};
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
        if (written && temporary.moveFileTo (folder.getChildFile (name)))
            return true;
        temporary.deleteFile();
        return false;
    }
    return false;
}

#else

namespace
{
// The base folder, with "." and ".." resolved before it is judged, so that
// "/tmp/.." is seen as the root it names.
juce::String basePath()
{
    const char* fromEnvironment = std::getenv ("TMPDIR");
    // A relative TMPDIR would depend on the working directory; ignore it.
    const char* base = fromEnvironment != nullptr && fromEnvironment[0] == '/' ? fromEnvironment : "/tmp";
    char* resolved = realpath (base, nullptr);
    if (resolved == nullptr)
        return {};
    const auto path = juce::String::fromUTF8 (resolved);
    std::free (resolved);
    return path;
}

struct Descriptor
{
    int fd = -1;
    ~Descriptor()
    {
        if (fd >= 0)
            ::close (fd);
    }
    int release() { return std::exchange (fd, -1); }
};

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

TempFolder TempFolder::open()
{
    const auto base = basePath();
    if (base.isEmpty() || base == "/")
        return {};

    const Descriptor baseFolder { ::open (base.toRawUTF8(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC) };
    struct stat info {};
    if (baseFolder.fd < 0 || fstat (baseFolder.fd, &info) != 0 || ! S_ISDIR (info.st_mode))
        return {};
    if ((info.st_mode & S_IWOTH) != 0 && (info.st_mode & S_ISVTX) == 0)
        return {};

    const auto uid = geteuid();
    const auto name = "braxel-" + juce::String ((juce::uint64) uid);
    if (mkdirat (baseFolder.fd, name.toRawUTF8(), 0700) != 0 && errno != EEXIST)
        return {};

    // O_NOFOLLOW: a symbolic link planted under our name is refused, not followed.
    Descriptor own { openat (baseFolder.fd, name.toRawUTF8(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC) };
    if (own.fd < 0 || fstat (own.fd, &info) != 0 || ! S_ISDIR (info.st_mode) || info.st_uid != uid
        || (info.st_mode & 07777) != 0700)
        return {};
    return TempFolder (own.release(), juce::File (base).getChildFile (name));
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
