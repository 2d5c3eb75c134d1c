#pragma once

#include <juce_core/juce_core.h>

// The user's own temporary folder, where the exported MIDI file is written,
// held open for as long as the object lives.
//
// On Windows this is the folder GetTempPathW names, which belongs to the user.
// Elsewhere the system temporary folder ($TMPDIR, read on every call, else
// /tmp) is shared by all users, so the file goes into a private folder inside
// it. Whatever stands at a name in a shared folder can be swapped between a
// check and a use, so the private folder is opened once, checked through its
// descriptor (a real directory, owned by the user, no permissions for group
// or others), and every file in it is made and renamed relative to that
// descriptor.
//
// A base folder is refused when someone else could move the private folder
// away and put their own under its name, between the export and the moment
// the receiving program reads the path it was handed: one that others can
// write to without the sticky bit, and one owned by another user than root or
// the user. A base that is refused, missing, relative or that takes no folder
// of ours is passed over for /tmp, as the C library's temporary-name functions
// do; /tmp is judged by the same rules, and the root is never used. Something
// already standing at the private folder's name and refused is not passed
// over: the export fails and says where.
class TempFolder
{
public:
    // Opens (and when missing, makes) the private folder; an invalid object
    // when there is no usable one.
    static TempFolder open();

#if ! JUCE_WINDOWS
    // open() with the bases named: it is openIn (getenv ("TMPDIR"), "/tmp").
    // Either may be null.
    static TempFolder openIn (const char* preferredBase, const char* fallbackBase);
#endif

    TempFolder() = default;
    TempFolder (TempFolder&& other) noexcept;
    TempFolder& operator= (TempFolder&& other) noexcept;
    ~TempFolder();

    bool isValid() const noexcept;

    // Where the folder stood when it was opened; a non-existent File when the
    // object is invalid.
    const juce::File& path() const noexcept { return folder; }

    // The last place the folder was looked for, also when it was refused
    // there; a non-existent File when neither base names an existing folder.
    const juce::File& attemptedPath() const noexcept { return attempted; }

    // Writes `size` bytes as the file `name` in the folder, replacing a file
    // of that name only once the new one is complete and on disk. Returns
    // false, and leaves nothing behind, when any step fails.
    bool writeFile (const char* name, const void* data, size_t size) const;

private:
    TempFolder (int descriptorToHold, juce::File where);
    explicit TempFolder (juce::File refusedAt);
    void close() noexcept;

    int descriptor = -1;
    juce::File folder;
    juce::File attempted;

    JUCE_DECLARE_NON_COPYABLE (TempFolder)
};
