#include "engine/export/TempFolder.h"

#if ! JUCE_WINDOWS
 #include <cerrno>
 #include <cstdlib>
 #include <sys/stat.h>
 #include <unistd.h>
#endif

#if JUCE_WINDOWS

juce::File userTempFolder()
{
    // JUCE asks GetTempPathW for this location.
    const auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory);
    return folder.isDirectory() && ! folder.isRoot() ? folder : juce::File();
}

#else

namespace
{
juce::String systemTempPath()
{
    const char* fromEnvironment = std::getenv ("TMPDIR");
    // A relative TMPDIR would depend on the working directory; ignore it.
    if (fromEnvironment != nullptr && fromEnvironment[0] == '/')
        return juce::String::fromUTF8 (fromEnvironment);
    return "/tmp";
}
} // namespace

juce::File userTempFolder()
{
    const juce::File base (systemTempPath());
    if (base.isRoot())
        return {};

    const auto uid = geteuid();
    const auto folder = base.getChildFile ("braxel-" + juce::String ((juce::uint64) uid));
    const auto fullPath = folder.getFullPathName();
    const auto* path = fullPath.toRawUTF8();

    if (mkdir (path, 0700) != 0 && errno != EEXIST)
        return {};

    // lstat, so a symbolic link planted under our name is refused rather than followed.
    struct stat info {};
    if (lstat (path, &info) != 0 || ! S_ISDIR (info.st_mode) || info.st_uid != uid || (info.st_mode & 0077) != 0)
        return {};
    return folder;
}

#endif
