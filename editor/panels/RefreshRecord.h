#pragma once

#include <optional>

// What a view that repaints only on change last asked to have on screen.
//
// A paint cannot tell what is on screen: JUCE paints a view whenever any part
// of it is dirty (under a child that repainted itself, under a tooltip or a
// window that moved away), and clips that paint to the dirty part, which may
// be a list of rectangles with holes. So a paint never counts as shown. It
// only notes whether it drew something other than what the last refresh asked
// for; the screen may then hold a mix of two pictures. The refresh repaints
// the whole view when the picture has changed since it last asked, or when a
// paint drew something else since, and records what it asked for.
//
// The screen can then only differ from the recorded picture if some paint drew
// another one, and that paint has marked the record, so the next refresh
// repaints. Picture is any value type with operator==.
template <typename Picture>
class RefreshRecord
{
public:
    // Called by paint with the picture it drew.
    void painted (const Picture& drawn)
    {
        if (! asked.has_value() || ! (drawn == *asked))
            mixed = true;
    }

    // Called by the refresh with the picture the view would draw now. True when
    // the whole view must be repainted; that picture is then the one asked for.
    bool needsRepaint (const Picture& now)
    {
        if (asked.has_value() && ! mixed && now == *asked)
            return false;
        asked = now;
        mixed = false;
        return true;
    }

private:
    std::optional<Picture> asked;
    bool mixed = false;
};
