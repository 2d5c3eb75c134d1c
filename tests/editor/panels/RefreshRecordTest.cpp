/*
 * Each case replays its steps into a fresh RefreshRecord: a paint step feeds painted() and a
 * refresh step checks needsRepaint() against its expected answer. Repaints are wanted only when
 * the screen may show a picture other than the one the refresh sees. A second test checks that
 * pictures are compared by their content.
 */
#include "editor/panels/RefreshRecord.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// One step of a view's life: a refresh that sees picture `value`, or a paint that draws it.
struct Step
{
    // Chooses which record call a step makes: painted() for a paint, needsRepaint() for a refresh.
    enum Kind
    {
        refresh,
        paint
    } kind;
    int value;
    bool repaints = false; // for a refresh: whether it must repaint the whole view
};

struct Case
{
    const char* name;
    std::vector<Step> steps;
};

// Builds a refresh step together with the answer needsRepaint() must give for it.
Step sees (int value, bool repaints)
{
    return { Step::refresh, value, repaints };
}
// Leaves repaints at its default of false, which is never read for a paint step.
Step draws (int value)
{
    return { Step::paint, value };
}
} // namespace

TEST (RefreshRecord, RepaintsExactlyWhenTheScreenMayHoldAnotherPicture)
{
    // In the case "a change that comes and goes", the last paint drew picture 2, so the screen may
    // hold 2 even though the refresh again sees 1; the record must answer true.
    const Case cases[] {
        { "the first refresh always repaints: nothing is known of the screen", { sees (1, true) } },
        { "a paint before any refresh proves nothing", { draws (1), sees (1, true), draws (1), sees (1, false) } },
        { "a picture painted as asked needs nothing more",
          { sees (1, true), draws (1), sees (1, false), sees (1, false) } },
        { "a change is repainted once", { sees (1, true), draws (1), sees (2, true), draws (2), sees (2, false) } },
        { "a paint clipped to a child after a change does not count as shown",
          { sees (1, true), draws (1), draws (2), sees (2, true), draws (2), sees (2, false) } },
        { "a change that comes and goes between a refresh and its paint still repaints",
          { sees (1, true), draws (1), draws (2), sees (1, true), draws (1), sees (1, false) } },
        { "a partial paint of the same picture leaves the screen whole",
          { sees (1, true), draws (1), draws (1), sees (1, false) } },
        { "a refresh before its paint arrives asks nothing twice",
          { sees (1, true), sees (1, false), draws (1), sees (1, false) } },
        { "a paint that draws a newer picture than asked marks it",
          { sees (1, true), draws (2), sees (2, true), draws (2), sees (2, false) } },
    };

    for (const auto& c : cases)
    {
        // Each case starts from a new record, so nothing painted in an earlier case can make a
        // first refresh answer false.
        RefreshRecord<int> record;
        for (size_t i = 0; i < c.steps.size(); ++i)
        {
            const auto& step = c.steps[i];
            if (step.kind == Step::paint)
                record.painted (step.value);
            else
                EXPECT_EQ (record.needsRepaint (step.value), step.repaints) << c.name << ", step " << i;
        }
    }
}

TEST (RefreshRecord, ComparesWholePicturesByValue)
{
    RefreshRecord<std::string> record;
    EXPECT_TRUE (record.needsRepaint ("2/7  1/16"));
    record.painted ("2/7  1/16");
    // The string is built from two parts, so only a comparison by content can match the painted
    // picture.
    EXPECT_FALSE (record.needsRepaint (std::string ("2/7  ") + "1/16"));
    EXPECT_TRUE (record.needsRepaint ("5/11  1/16"));
}
