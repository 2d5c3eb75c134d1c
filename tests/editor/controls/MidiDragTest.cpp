/*
 * Checks MidiDrag, which writes the processor's MIDI export to a file and starts an external file
 * drag with it once a pull passes a small distance. RecordingDrag replaces the external drag with
 * a record of each request. Tests can then count starts, check the path and call the end callback
 * by hand. Pulls are simulated by calling mouseDrag and mouseUp directly, with events built around
 * one fixed press point. A drag flag raised by the starting pull stays up until a release or the
 * end callback; while it is up, further moves neither rewrite the file nor start another drag.
 * Failures are forced with blockExport; they show on the face for about two seconds and stay in
 * the tooltip until an export succeeds.
 */
#include "editor/controls/MidiDrag.h"
#include "editor/look/Palette.h"
#include "engine/export/MidiExport.h"

#include "support/EditorTestSupport.h"
#include "support/ScopedTmpDir.h"
#include "support/UserTempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace
{
// Builds a left-button event with its press at down and its current position at now; it counts as
// dragged only when the two differ, so a zero pull reads as a press alone.
juce::MouseEvent pullEvent (juce::Component& c, juce::Point<float> down, juce::Point<float> now)
{
    const auto t = juce::Time::getCurrentTime();
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), now,
                             juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier),
                             juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                             juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
                             juce::MouseInputSource::defaultTiltY, &c, &c, t, down, t, 1, now != down);
}

const juce::Point<float> pressPoint { 40.0f, 17.0f };

void pull (juce::Component& c, float dx, float dy)
{
    // Every pull is measured from the same press point, so repeated pulls on one control act as
    // further moves of one gesture until release.
    c.mouseDrag (pullEvent (c, pressPoint, pressPoint + juce::Point<float> (dx, dy)));
}

void release (juce::Component& c)
{
    // A release at the press point itself, with no movement.
    c.mouseUp (pullEvent (c, pressPoint, pressPoint));
}

juce::File exportTarget()
{
    // Where a successful export should appear; tests check this file's existence to see whether a
    // pull wrote it.
    return userTempFolder().getChildFile (exportFileName);
}

// Records the drags it is asked to start instead of handing them to the system.
class RecordingDrag : public MidiDrag
{
public:
    using MidiDrag::MidiDrag;
    using MidiDrag::paintLook;

    struct Start
    {
        juce::StringArray paths;
        bool canMoveFiles;
        std::function<void()> onEnd;
    };
    std::vector<Start> starts;

protected:
    // Keeps the end callback instead of calling it, so each test decides whether and when the drag
    // ends.
    void startExternalDrag (const juce::StringArray& paths, bool canMoveFiles, std::function<void()> onEnd) override
    {
        starts.push_back ({ paths, canMoveFiles, std::move (onEnd) });
    }
};

// Both a component and a drag container, so a control can sit inside a container that has no
// native window.
struct Container : public juce::Component,
                   public juce::DragAndDropContainer
{
};

// Compares every channel including alpha, allowing small differences from antialiasing and
// blending; the default tolerance is 2.
bool near (juce::Colour a, juce::Colour b, int tolerance = 2)
{
    return std::abs (a.getRed() - b.getRed()) <= tolerance && std::abs (a.getGreen() - b.getGreen()) <= tolerance
           && std::abs (a.getBlue() - b.getBlue()) <= tolerance && std::abs (a.getAlpha() - b.getAlpha()) <= tolerance;
}
} // namespace

TEST (MidiDrag, StartsWithAHandCursorAndItsTooltip)
{
    BraxelProcessor p;
    MidiDrag drag (p);
    EXPECT_FALSE (drag.isDragging());
    EXPECT_TRUE (drag.getMouseCursor() == juce::MouseCursor (juce::MouseCursor::DraggingHandCursor));
    const auto tip = drag.getTooltip();
    EXPECT_TRUE (tip.contains (juce::String::fromUTF8 ("ringarnas m\xc3\xb6nster"))) << tip;
    EXPECT_TRUE (tip.contains (juce::String::fromUTF8 ("ett sp\xc3\xa5r per smed"))) << tip;
}

TEST (MidiDrag, APullOfFourPixelsToTheNearestWholeStartsOneDrag)
{
    struct Case
    {
        float dx, dy;
        bool starts;
    };
    // The pull's length sqrt(dx * dx + dy * dy) is rounded to the nearest whole pixel, and a start
    // needs 4 or more: 3.4 rounds to 3 and fails, and a 2.83 diagonal rounds to 3 and fails as
    // well.
    const Case cases[] = {
        { 0.0f, 0.0f, false },  // a press alone
        { 3.4f, 0.0f, false },
        { 3.5f, 0.0f, true },   // rounds to 4
        { 0.0f, -3.5f, true },
        { 2.0f, 2.0f, false },  // 2.83
        { 2.5f, 2.5f, true },   // 3.54
        { -30.0f, 12.0f, true },
    };

    BraxelProcessor p;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.dx) + ", " + juce::String (c.dy));
        // A fresh temporary folder and a fresh control for each case keep the file and drag flag
        // of one case out of the next.
        ScopedTmpDir tmp;
        RecordingDrag drag (p);
        pull (drag, c.dx, c.dy);

        EXPECT_EQ (drag.isDragging(), c.starts);
        // The file is written by the pull that starts the drag, never before.
        EXPECT_EQ (exportTarget().existsAsFile(), c.starts);
        // ASSERT, so the indexing into starts below can't run past the end.
        ASSERT_EQ (drag.starts.size(), c.starts ? 1u : 0u);
        if (c.starts)
        {
            ASSERT_EQ (drag.starts[0].paths.size(), 1);
            EXPECT_EQ (drag.starts[0].paths[0], exportTarget().getFullPathName());
            // With canMoveFiles false, the receiving side may not move the exported file away.
            EXPECT_FALSE (drag.starts[0].canMoveFiles);
        }
    }
}

TEST (MidiDrag, FurtherMovesOfTheSamePullNeitherExportNorDragAgain)
{
    ScopedTmpDir tmp;
    BraxelProcessor p;
    RecordingDrag drag (p);

    pull (drag, 10.0f, 0.0f);
    ASSERT_EQ (drag.starts.size(), 1u);
    // Deleting the file makes any rewrite during the rest of this pull visible.
    ASSERT_TRUE (exportTarget().deleteFile());

    pull (drag, 20.0f, 0.0f);
    pull (drag, 60.0f, 30.0f);
    EXPECT_EQ (drag.starts.size(), 1u);
    EXPECT_FALSE (exportTarget().exists()) << "written again during a running drag";
    EXPECT_TRUE (drag.isDragging());

    // Releasing clears the flag even though the drag never reported its end,
    // and the next pull writes the file anew.
    release (drag);
    EXPECT_FALSE (drag.isDragging());
    // A new gesture 5 pixels down, past the threshold.
    pull (drag, 0.0f, 5.0f);
    EXPECT_EQ (drag.starts.size(), 2u);
    EXPECT_TRUE (exportTarget().existsAsFile());
}

TEST (MidiDrag, TheDragsEndClearsTheFlag)
{
    ScopedTmpDir tmp;
    BraxelProcessor p;
    RecordingDrag drag (p);

    pull (drag, 8.0f, 0.0f);
    ASSERT_EQ (drag.starts.size(), 1u);
    ASSERT_TRUE (drag.starts[0].onEnd != nullptr);
    // Reports the drag's end through the callback that was handed to startExternalDrag.
    drag.starts[0].onEnd();
    EXPECT_FALSE (drag.isDragging());

    // No release happened: clearing the flag through the callback alone lets the next move start a
    // second drag.
    pull (drag, 9.0f, 0.0f);
    EXPECT_EQ (drag.starts.size(), 2u);
}

TEST (MidiDrag, ADragEndingAfterTheComponentIsGoneIsHarmless)
{
    ScopedTmpDir tmp;
    BraxelProcessor p;
    std::function<void()> onEnd;
    {
        RecordingDrag drag (p);
        pull (drag, 8.0f, 0.0f);
        ASSERT_EQ (drag.starts.size(), 1u);
        // The copied callback outlives the control it came from when the block closes.
        onEnd = drag.starts[0].onEnd;
    }
    // The panel is rebuilt on a language switch, possibly while a drag runs.
    onEnd();
}

namespace
{
// Something not ours at the private folder's name: every export fails there.
juce::File blockExport (const ScopedTmpDir& tmp)
{
    // Uses the per-user name braxel- plus the effective user id inside the test's temporary
    // folder, so the export finds this folder already there.
    const auto folder = tmp.path().getChildFile ("braxel-" + juce::String ((juce::uint64) geteuid()));
    folder.createDirectory();
    // Mode 0777 opens the folder to every user, and the tests below expect every export to fail
    // there.
    chmod (folder.getFullPathName().toRawUTF8(), 0777);
    return folder;
}

void unblockExport (const juce::File& folder)
{
    // Mode 0700 leaves the folder to its owner alone, after which the tests expect exports to
    // succeed again.
    chmod (folder.getFullPathName().toRawUTF8(), 0700);
}

const juce::String failureText = juce::String::fromUTF8 ("EJ SPARAD");
const juce::String failureTip = juce::String::fromUTF8 ("MIDI-filen kunde inte skrivas i mappen");
const juce::String label = juce::String::fromUTF8 ("DRA MIDI \xe2\x86\x93");
} // namespace

TEST (MidiDrag, AFailedExportStartsNoDrag)
{
    ScopedTmpDir tmp;
    BraxelProcessor p;
    RecordingDrag drag (p);

    const auto blocked = blockExport (tmp);
    // Checks the block before any pull: a direct export already gives no file.
    ASSERT_FALSE (p.exportMidiFile().exists());
    pull (drag, 10.0f, 0.0f);
    EXPECT_TRUE (drag.starts.empty());
    // No retry on every move of the same pull; the next pull tries again.
    EXPECT_TRUE (drag.isDragging());
    release (drag);
    EXPECT_FALSE (drag.isDragging());

    unblockExport (blocked);
    pull (drag, 10.0f, 0.0f);
    ASSERT_EQ (drag.starts.size(), 1u);
    // The path handed to the drag names a file that now exists.
    EXPECT_TRUE (juce::File (drag.starts[0].paths[0]).existsAsFile());
}

TEST (MidiDrag, AFailedExportSaysSoOnTheFaceAndWhereInTheTooltip)
{
    editortest::ScopedLanguage language;
    ScopedTmpDir tmp;
    BraxelProcessor p;
    RecordingDrag drag (p);
    const auto normalTip = drag.getTooltip();
    EXPECT_EQ (drag.faceText(), label);

    const auto blocked = blockExport (tmp);
    const auto start = juce::Time::getMillisecondCounterHiRes();
    pull (drag, 10.0f, 0.0f);
    EXPECT_TRUE (drag.starts.empty());
    EXPECT_TRUE (drag.isShowingFailure());
    EXPECT_EQ (drag.faceText(), failureText);
    // The tooltip holds the failure text, a space, and then the folder that couldn't be written.
    EXPECT_EQ (drag.getTooltip(), failureTip + " " + blocked.getFullPathName());

    // The face goes back to its label after about two seconds; the tooltip
    // keeps the reason for whoever rests the pointer on it later.
    release (drag);
    // Runs pending messages every 5 ms so the failure timer can fire, capped at 10 seconds so a
    // timer that never fires fails the checks below instead of hanging.
    while (drag.isShowingFailure() && juce::Time::getMillisecondCounterHiRes() - start < 10000.0)
    {
        editortest::runPendingMessages();
        juce::Thread::sleep (5);
    }
    const auto shown = juce::Time::getMillisecondCounterHiRes() - start;
    EXPECT_FALSE (drag.isShowingFailure());
    // JUCE counts a new timer from its timer thread's last wake, so it may fire
    // up to one other timer's period early.
    EXPECT_GE (shown, 1500.0);
    // The upper bound leaves room above the nominal two seconds for a slow message loop.
    EXPECT_LE (shown, 5000.0);
    EXPECT_EQ (drag.faceText(), label);
    // Only the start is compared, since the tooltip also carries the path.
    EXPECT_TRUE (drag.getTooltip().startsWith (failureTip));

    // A pull that writes the file puts the tooltip back.
    unblockExport (blocked);
    pull (drag, 10.0f, 0.0f);
    ASSERT_EQ (drag.starts.size(), 1u);
    // A written file restores the normal tooltip as well as the face.
    EXPECT_EQ (drag.getTooltip(), normalTip);
    EXPECT_EQ (drag.faceText(), label);
}

TEST (MidiDrag, AWrittenFileEndsTheFailureTextAtOnce)
{
    ScopedTmpDir tmp;
    BraxelProcessor p;
    RecordingDrag drag (p);
    const auto normalTip = drag.getTooltip();

    const auto blocked = blockExport (tmp);
    pull (drag, 10.0f, 0.0f);
    release (drag);
    ASSERT_TRUE (drag.isShowingFailure());

    unblockExport (blocked);
    pull (drag, 10.0f, 0.0f);
    EXPECT_EQ (drag.starts.size(), 1u);
    // Success clears the failure face at once, without waiting for the timer.
    EXPECT_FALSE (drag.isShowingFailure());
    EXPECT_EQ (drag.faceText(), label);
    EXPECT_EQ (drag.getTooltip(), normalTip);
}

TEST (MidiDrag, TheFailureTextsAreInTheInterfaceLanguage)
{
    editortest::ScopedLanguage language;
    // Passing true selects English, as the expected texts below show.
    editortest::ScopedLanguage::set (true);
    ScopedTmpDir tmp;
    BraxelProcessor p;
    RecordingDrag drag (p);

    const auto blocked = blockExport (tmp);
    pull (drag, 10.0f, 0.0f);
    EXPECT_EQ (drag.faceText(), "NOT SAVED");
    EXPECT_EQ (drag.getTooltip(), "The MIDI file could not be written in the folder " + blocked.getFullPathName());
    // A rebuilt panel is translated again; the text with its path stays as it is.
    translateTree (&drag);
    EXPECT_EQ (drag.getTooltip(), "The MIDI file could not be written in the folder " + blocked.getFullPathName());
}

TEST (MidiDrag, TheFailureTextIsPaintedInTheAccentColour)
{
    ScopedTmpDir tmp;
    BraxelProcessor p;
    RecordingDrag drag (p);
    drag.setSize (100, 34);
    // Paints the unhovered look into a transparent image and counts pixels within 24 of accent in
    // each channel, keeping 4 pixels from every edge so the outline is not counted.
    const auto accentPixels = [&drag]
    {
        juce::Image image (juce::Image::ARGB, 100, 34, true);
        {
            juce::Graphics g (image);
            drag.paintLook (g, false);
        }
        int n = 0;
        for (int y = 4; y < 30; ++y)
            for (int x = 4; x < 96; ++x)
                n += near (image.getPixelAt (x, y), palette::accent, 24) ? 1 : 0;
        return n;
    };

    EXPECT_EQ (accentPixels(), 0);
    blockExport (tmp);
    pull (drag, 10.0f, 0.0f);
    ASSERT_TRUE (drag.isShowingFailure());
    // More than 20 such pixels: the failure text is accent-coloured even without hover.
    EXPECT_GT (accentPixels(), 20);
}

TEST (MidiDrag, WithoutANativeWindowAPullIsSafe)
{
    ScopedTmpDir tmp;
    BraxelProcessor p;

    // Alone, and inside a drag container that is not on screen.
    MidiDrag alone (p);
    Container container;
    MidiDrag inside (p);
    container.addAndMakeVisible (inside);
    // Confirms that the container is found, so the second pass really has a drag container above
    // the control.
    ASSERT_EQ (juce::DragAndDropContainer::findParentDragContainerFor (&inside), &container);

    for (auto* drag : { &alone, &inside })
    {
        pull (*drag, 12.0f, 0.0f);
        // The flag rises even though no drag can be shown without a window, and the release must
        // still lower it.
        EXPECT_TRUE (drag->isDragging());
        pull (*drag, 20.0f, 0.0f);
        release (*drag);
        EXPECT_FALSE (drag->isDragging());
    }
}

TEST (MidiDrag, HoverBrightensTheFaceAndLightsTheOutline)
{
    struct Case
    {
        bool hovered;
        juce::Colour fill, outline;
    };
    const Case cases[] = {
        { false, palette::control, palette::controlOutline },
        { true, palette::control.brighter (0.08f), palette::accent },
    };

    BraxelProcessor p;
    RecordingDrag drag (p);
    drag.setSize (100, 34);
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.hovered ? "hovered" : "not hovered");
        juce::Image image (juce::Image::ARGB, 100, 34, true);
        {
            juce::Graphics g (image);
            drag.paintLook (g, c.hovered);
        }
        // (5, 17) is just inside the left edge at mid-height and (94, 28) is near the bottom
        // right, both within the fill.
        EXPECT_TRUE (near (image.getPixelAt (5, 17), c.fill)) << image.getPixelAt (5, 17).toDisplayString (true);
        EXPECT_TRUE (near (image.getPixelAt (94, 28), c.fill));
        // The one-pixel outline covers the outermost pixels along the straight edges.
        for (const auto& pt : { juce::Point<int> (50, 0), juce::Point<int> (50, 33), juce::Point<int> (0, 17), juce::Point<int> (99, 17) })
            EXPECT_TRUE (near (image.getPixelAt (pt.x, pt.y), c.outline)) << pt.toString();
    }

    // Without a pointer over it, paint() gives the plain look.
    juce::Image plain (juce::Image::ARGB, 100, 34, true);
    {
        juce::Graphics g (plain);
        // paint() is called directly with no pointer over the control, so it must match the
        // unhovered case.
        drag.paint (g);
    }
    EXPECT_TRUE (near (plain.getPixelAt (5, 17), palette::control));
    EXPECT_TRUE (near (plain.getPixelAt (50, 0), palette::controlOutline));
}

TEST (MidiDrag, PaintsAtAnySizeWithoutFault)
{
    BraxelProcessor p;
    MidiDrag drag (p);
    for (const auto& size : { juce::Point<int> (0, 0), juce::Point<int> (1, 1), juce::Point<int> (3, 40), juce::Point<int> (100, 34) })
    {
        drag.setSize (size.x, size.y);
        // The image is kept at least 1 x 1 so that only the component goes down to zero size; each
        // size paints into its own image.
        juce::Image image (juce::Image::ARGB, juce::jmax (size.x, 1), juce::jmax (size.y, 1), true);
        juce::Graphics g (image);
        drag.paint (g);
    }
}
