#pragma once

#include <juce_core/juce_core.h>

// The user's own temporary folder, where the exported MIDI file is written.
// Returns a non-existent File when there is no usable folder; callers must
// then write nothing.
//
// On Windows this is the folder GetTempPathW names, which belongs to the user.
// Elsewhere the system temporary folder ($TMPDIR, read on every call, else
// /tmp) is shared by all users, so the file goes into a private folder inside
// it: created with mode 0700, and refused when it is not a real directory
// owned by the user and closed to everyone else, since another user could
// otherwise read, replace or redirect what is written there.
juce::File userTempFolder();
