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
// descriptor (a real directory, owned by the user, mode 0700), and every file
// in it is made and renamed relative to that descriptor. A base folder that
// others can write to without the sticky bit is refused, since anyone could
// then move the private folder away and put their own under its name.
class TempFolder
{
public:
    // Opens (and when missing, makes) the private folder; an invalid object
    // when there is no usable one.
    static TempFolder open();

    TempFolder() = default;
    TempFolder (TempFolder&& other) noexcept;
    TempFolder& operator= (TempFolder&& other) noexcept;
    ~TempFolder();

    bool isValid() const noexcept;

    // Where the folder stood when it was opened.
    const juce::File& path() const noexcept { return folder; }

    // Writes `size` bytes as the file `name` in the folder, replacing a file
    // of that name only once the new one is complete and on disk. Returns
    // false, and leaves nothing behind, when any step fails.
    bool writeFile (const char* name, const void* data, size_t size) const;

private:
    TempFolder (int descriptorToHold, juce::File where);
    void close() noexcept;

    int descriptor = -1;
    juce::File folder;

    JUCE_DECLARE_NON_COPYABLE (TempFolder)
};

// The path of the user's private temporary folder, or a non-existent File
// when there is no usable one.
juce::File userTempFolder();
