/*
 * Tests the editor's ring panel against a real BraxelProcessor. The areas covered are the geometry
 * of step points, radii and ring hit tests, and mouse presses, drags and wheel moves that select
 * rings and change smith parameters. The tests also cover the tick that turns the engine's hit
 * counters into flashes and falling sparks, the static ringPattern function that must match what
 * the engine plays, painting at edge settings, and the repaint areas the view asks for. Most tests
 * share a 400 x 300 fixture view whose centre and outer radius are the constants below. They drive
 * paint, tick and the mouse handlers by calling them directly, with no window.
 */
#include "support/GestureLog.h"
#include "support/HeadlessScreen.h"
#include "support/PixelProbe.h"
#include "support/TestPlayHead.h"
#include "editor/look/Palette.h"
#include "editor/panels/RingView.h"
#include "editor/panels/Spark.h"
#include "engine/BraxelProcessor.h"
#include "engine/params/ChoiceLists.h"
#include "engine/params/ParameterIds.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <limits>
#include <vector>

namespace
{
// The fixture view's size; the centre and outer-radius constants below only hold for these two
// values.
constexpr int viewWidth = 400;
constexpr int viewHeight = 300;
constexpr float centreX = 200.0f;
constexpr float centreY = 150.0f;
// Derived from the shorter side, so a 400 x 300 view gives 150 - 26 = 124;
// OuterRadiusFollowsTheShorterSide checks the same rule at other sizes.
constexpr float outer = 124.0f; // 300 / 2 - 26

// Takes the parameter's plain value (a step count, a choice index, a 0 or 1 switch) and converts
// it to the 0..1 range before setting it, so callers never normalise. An unknown id fails the test
// at the ASSERT and returns before the null pointer is used.
void setParam (BraxelProcessor& p, const juce::String& id, float raw)
{
    auto* parameter = p.parameters.getParameter (id);
    ASSERT_NE (parameter, nullptr) << id;
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (raw));
}

// Builds the per-smith parameter id from the smith index and suffix with smithParamId, then sets
// it as setParam does.
void setSmith (BraxelProcessor& p, int smith, const juce::String& suffix, float raw)
{
    setParam (p, smithParamId (smith, suffix), raw);
}

// Every smith plays a plain pattern: no chaos, no bounces or chains, one group each.
void plainForge (BraxelProcessor& p)
{
    // Zero chaos and no "harda" keep patterns the plain Euclidean ones, so step and strike
    // expectations do not depend on the seed.
    setParam (p, "kaos", 0.0f);
    setParam (p, "harda", 0.0f);
    setParam (p, "hammare", 0.5f);
    for (int s = 0; s < 4; ++s)
    {
        setSmith (p, s, "on", 1.0f);
        setSmith (p, s, "studs", 0.0f);
        setSmith (p, s, "kedja", 0.0f);
        setSmith (p, s, "lag", 0.0f);
        setSmith (p, s, "vrid", 0.0f);
        // Rate 1, which the playhead tests treat as four steps per quarter note.
        setSmith (p, s, "takt", 1.0f);
    }
}

// Builds a synthetic mouse event at a point with the given buttons. The event's position and its
// mouse-down position are both the given point, and both times are now, so the event itself never
// reports a drag distance. The drag tests therefore rely on the view's own drag record.
juce::MouseEvent pressAt (RingView& view, juce::Point<float> at, juce::ModifierKeys buttons)
{
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), at, buttons,
                             juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f, &view, &view, now, at,
                             now, 1, false);
}

// Paints the view straight into a new transparent software image, bypassing JUCE's repaint
// machinery. Each side is at least one pixel, so views of size zero still get an image to paint
// into.
juce::Image paintToImage (RingView& view)
{
    juce::Image image (juce::Image::ARGB, std::max (1, view.getWidth()), std::max (1, view.getHeight()), true,
                       juce::SoftwareImageType());
    juce::Graphics g (image);
    view.paint (g);
    return image;
}

// Collects, in ascending order, the indices of the steps whose strike flag is set, giving a list
// that compares directly with expected step numbers.
std::vector<int> strikingSteps (const RingView::Pattern& pattern)
{
    std::vector<int> out;
    for (int k = 0; k < pattern.steps; ++k)
        if (pattern.strikes[(size_t) k])
            out.push_back (k);
    return out;
}

// Gives each test a fresh processor and a view bound to it, already laid out at 400 x 300.
struct RingViewFixture : public ::testing::Test
{
    RingViewFixture() { view.setBounds (0, 0, viewWidth, viewHeight); }

    BraxelProcessor processor;
    // Declared after processor, so the processor is constructed before the view that is given it
    // and destroyed after it.
    RingView view { processor };
};
} // namespace

//==============================================================================
// Geometry

TEST_F (RingViewFixture, StepPointsStartAtTwelveAndRunClockwise)
{
    // Each case gives the expected unit-circle direction of one step, which the loop scales by the
    // ring's radius.
    struct Case
    {
        int ring, steps, step;
        double unitX, unitY; // on a circle of radius 1
    };
    // Eighth-turn points sit at 45 degrees, where both coordinates have magnitude sqrt(0.5).
    const double half = std::sqrt (0.5);
    // Step k of n lies k/n turns clockwise from twelve, with screen y growing downwards. For 3
    // steps, step 1 is a third of a turn: x = sin 120° = sqrt(0.75) and y = -cos 120° = 0.5. Step
    // 16 of 16 is a full turn and lands back at twelve, and a single-step ring puts its only step
    // at the top.
    const Case cases[] = {
        { 0, 4, 0, 0.0, -1.0 },  { 0, 4, 1, 1.0, 0.0 },    { 0, 4, 2, 0.0, 1.0 },    { 0, 4, 3, -1.0, 0.0 },
        { 1, 8, 1, half, -half }, { 2, 8, 7, -half, -half }, { 3, 3, 1, std::sqrt (0.75), 0.5 },
        { 3, 1, 0, 0.0, -1.0 },  { 0, 16, 16, 0.0, -1.0 }, { 1, 16, 12, -1.0, 0.0 },
    };

    for (const auto& c : cases)
    {
        // Each case sets its ring's step count, as step points depend on it.
        setSmith (processor, c.ring, "steg", (float) c.steps);
        const auto p = view.stepPoint (c.ring, c.step);
        // Ring radii are a factor of the outer radius, so a ring's points shrink with the view
        // like the outer ring's do.
        const double radius = outer * ringRadiusFactor (c.ring);
        EXPECT_NEAR (p.x, centreX + radius * c.unitX, 1.0e-3) << "ring " << c.ring << " steps " << c.steps << " k " << c.step;
        EXPECT_NEAR (p.y, centreY + radius * c.unitY, 1.0e-3) << "ring " << c.ring << " steps " << c.steps << " k " << c.step;
    }
}

TEST_F (RingViewFixture, OuterRadiusFollowsTheShorterSide)
{
    struct Case
    {
        int w, h;
        float radius;
    };
    // 400 x 300 and 300 x 600 both have a shorter side of 300, giving 150 - 26 = 124. A 52 x 52
    // view gives exactly 0, and smaller views go negative (40 x 90 gives 20 - 26 = -6) rather than
    // being clamped.
    const Case cases[] = { { 400, 300, 124.0f }, { 300, 600, 124.0f }, { 52, 52, 0.0f }, { 40, 90, -6.0f }, { 0, 0, -26.0f } };
    for (const auto& c : cases)
    {
        view.setSize (c.w, c.h);
        EXPECT_FLOAT_EQ (view.outerRadius(), c.radius) << c.w << " x " << c.h;
    }
}

TEST_F (RingViewFixture, ClicksWithinATenthOfTheOuterRadiusHitTheNearestRing)
{
    struct Case
    {
        float distance; // from the centre, in outer radii
        float angle;    // radians, any direction
        int ring;
    };
    // The cases treat the rings as lying at 1.0, 0.79, 0.58 and 0.37 outer radii, each catching
    // points up to 0.1 outer radii away, whatever the angle. So 1.09 hits ring 0 but 1.101 misses.
    // The midway distances 0.895, 0.685 and 0.475 are 0.105 from both neighbours, so they miss, as
    // do 0.26 and the centre.
    const Case cases[] = {
        { 1.0f, 0.0f, 0 },     { 1.09f, 1.0f, 0 },   { 0.91f, 2.0f, 0 },  { 1.101f, 0.3f, -1 }, { 1.5f, 0.0f, -1 },
        { 0.79f, 3.0f, 1 },    { 0.70f, 4.0f, 1 },   { 0.88f, 5.0f, 1 },  { 0.685f, 0.7f, -1 }, // midway 0.79/0.58
        { 0.58f, 1.3f, 2 },    { 0.49f, 2.2f, 2 },   { 0.475f, 0.0f, -1 },                      // midway 0.58/0.37
        { 0.37f, 0.0f, 3 },    { 0.28f, 2.5f, 3 },   { 0.26f, 2.5f, -1 }, { 0.0f, 0.0f, -1 },
        { 0.895f, 0.0f, -1 }, // midway 1.0/0.79
    };

    for (const auto& c : cases)
    {
        // Places the probe point at the case's distance and angle from the centre, measured in
        // outer radii.
        const juce::Point<float> p (centreX + c.distance * outer * std::cos (c.angle),
                                    centreY + c.distance * outer * std::sin (c.angle));
        EXPECT_EQ (view.hitTestRing (p), c.ring) << "distance " << c.distance << " R";
    }
}

TEST_F (RingViewFixture, NothingIsHitWithoutRoomForRingsOrAtAnUnusablePoint)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // A NaN or infinite coordinate must miss instead of landing on some ring through a failed
    // comparison.
    EXPECT_EQ (view.hitTestRing ({ nan, centreY }), -1);
    EXPECT_EQ (view.hitTestRing ({ inf, inf }), -1);
    // The top of the outer ring still hits at the normal size, so the -1 results above come from
    // the unusable points and not from a view that misses everywhere.
    EXPECT_EQ (view.hitTestRing ({ centreX, centreY - outer }), 0);

    // Sides of 52, 40 and 0 give an outer radius of 0, -6 and -26, leaving no room for rings.
    // Every point then misses, including the centre and points on the ring factors of a zero or
    // negative radius.
    for (const int side : { 52, 40, 0 })
    {
        view.setSize (side, side);
        for (const float x : { 0.0f, side * 0.5f, (float) side, side * 0.5f + 10.0f })
            EXPECT_EQ (view.hitTestRing ({ x, side * 0.5f }), -1) << "side " << side << " x " << x;
    }
}

TEST_F (RingViewFixture, TurnFractionIsZeroAtTwelveAndGrowsClockwise)
{
    struct Case
    {
        float dx, dy, turn;
    };
    // Turn fractions go clockwise from twelve: three o'clock gives 0.25, six gives 0.5, nine gives
    // 0.75, and the diagonal up and to the right gives 0.125.
    const Case cases[] = { { 0.0f, -50.0f, 0.0f },  { 50.0f, 0.0f, 0.25f }, { 0.0f, 50.0f, 0.5f },
                           { -50.0f, 0.0f, 0.75f }, { 50.0f, -50.0f, 0.125f }, { -50.0f, -50.0f, 0.875f } };
    for (const auto& c : cases)
        EXPECT_NEAR (view.turnFraction ({ centreX + c.dx, centreY + c.dy }), c.turn, 1.0e-6f) << c.dx << ", " << c.dy;

    // Just anticlockwise of twelve, the result must stay in [0, 1), close to 1 and never negative
    // and never wrapped to 1 itself.
    const float justLeftOfTwelve = view.turnFraction ({ centreX - 1.0e-4f, centreY - 100.0f });
    EXPECT_GT (justLeftOfTwelve, 0.99f);
    EXPECT_LT (justLeftOfTwelve, 1.0f);
}

//==============================================================================
// Mouse

TEST_F (RingViewFixture, APressOnARingSelectsItWithAnyButton)
{
    std::vector<int> calls;
    // Records every ring that a press selects, in order, to check that each press fires the
    // callback exactly once.
    view.onSelect = [&] (int ring) { calls.push_back (ring); };
    // Starting at ring 3 means the first press, on ring 0, must visibly change the selection.
    view.selected = 3;

    const juce::Point<float> onOuterRing (centreX + outer, centreY);
    // A right-button press selects too; the view does not filter by button.
    view.mouseDown (pressAt (view, onOuterRing, juce::ModifierKeys::rightButtonModifier));
    EXPECT_EQ (view.selected, 0);
    EXPECT_EQ (calls, std::vector<int> ({ 0 }));

    for (int ring : { 2, 3, 1 })
    {
        // The step count is set only so that stepPoint gives a point on the ring; step 3 of 7 is
        // away from the axes.
        setSmith (processor, ring, "steg", 7.0f);
        view.mouseDown (pressAt (view, view.stepPoint (ring, 3), juce::ModifierKeys::leftButtonModifier));
        EXPECT_EQ (view.selected, ring);
    }
    EXPECT_EQ (calls, std::vector<int> ({ 0, 2, 3, 1 }));
}

TEST_F (RingViewFixture, APressOffEveryRingChangesNothing)
{
    int calls = 0;
    view.onSelect = [&] (int) { ++calls; };
    // A selection that must survive presses which miss every ring.
    view.selected = 2;

    // The centre, 1.2 outer radii out, and a corner of the view each lie outside every ring's
    // band.
    for (const auto p : { juce::Point<float> (centreX, centreY), juce::Point<float> (centreX + 1.2f * outer, centreY),
                          juce::Point<float> (2.0f, 2.0f) })
    {
        view.mouseDown (pressAt (view, p, juce::ModifierKeys::leftButtonModifier));
        EXPECT_EQ (view.selected, 2);
        // A missed press must not start a drag either, so no later drag can turn a ring.
        EXPECT_EQ (view.getDragRecord().ring, -1);
    }
    EXPECT_EQ (calls, 0);

    // Without an owner's callback a press still selects.
    view.onSelect = nullptr;
    view.mouseDown (pressAt (view, { centreX, centreY - outer }, juce::ModifierKeys::leftButtonModifier));
    EXPECT_EQ (view.selected, 0);
}

TEST_F (RingViewFixture, APressRecordsRingRotationAndAngleAndAReleaseClearsTheRing)
{
    // Rotation 5 on ring 0, so the drag record's rotation can be told apart from its default.
    setSmith (processor, 0, "vrid", 5.0f);
    const juce::Point<float> atThree (centreX + outer, centreY);
    // Three o'clock on the outer ring, which is turn 0.25.
    view.mouseDown (pressAt (view, atThree, juce::ModifierKeys::leftButtonModifier));
    EXPECT_EQ (view.getDragRecord().ring, 0);
    EXPECT_EQ (view.getDragRecord().rotation, 5);
    // The press stores the pointer's turn fraction, as the reference later drag angles are
    // compared against.
    EXPECT_NEAR (view.getDragRecord().turn, 0.25f, 1.0e-6f);

    // A press alone turns nothing.
    EXPECT_EQ (processor.parameters.getRawParameterValue (smithParamId (0, "vrid"))->load(), 5.0f);
    // A release with no buttons ends the drag; ring -1 means no drag is in progress.
    view.mouseUp (pressAt (view, atThree, {}));
    EXPECT_EQ (view.getDragRecord().ring, -1);
}

namespace
{
// Converts a clockwise turn fraction from twelve into a screen point at the given radius from the
// fixture centre. Subtracting a quarter turn moves angle 0 from three o'clock to twelve: turn 0
// gives (200, 150 - r) and turn 0.25 gives (200 + r, 150).
juce::Point<float> atTurn (float turn, float radius)
{
    const double angle = turn * juce::MathConstants<double>::twoPi - juce::MathConstants<double>::halfPi;
    return { centreX + (float) (radius * std::cos (angle)), centreY + (float) (radius * std::sin (angle)) };
}

// The index that the gesture log keys its events by, so only the rotation parameter's entry can be
// picked out.
int parameterIndex (BraxelProcessor& p, const juce::String& id)
{
    return p.parameters.getParameter (id)->getParameterIndex();
}

struct TurnCase
{
    const char* name;
    int ring;
    int steps;
    int rotation;
    // Each change between neighbouring fractions is taken the short way round, so 0.95 to 0.1
    // counts as +0.15.
    std::vector<float> path; // pointer turn fractions: the press, then each drag position
    int expected;
};
} // namespace

TEST_F (RingViewFixture, DraggingAroundARingTurnsItOneStepPerStepOfATurnInOneGesture)
{
    // The rotation moves by the ring's step count times the total turn, truncated toward zero. 16
    // steps times 0.27 turns is 4.32, so 5 becomes 9, and 14 becomes 18, which wraps to 2. 8 steps
    // times -0.3 turns is -2.4, so 0 becomes -2, which wraps to 14: the wrap is by 16, not by the
    // ring's 8 steps. 0.9 of a step on a 7-step ring turns nothing, and 1.1 steps turns one. The
    // lap past twelve adds up to 0.99 turns times 4 steps = 3.96, so 1 becomes 4.
    const TurnCase cases[] {
        { "quarter turn clockwise", 0, 16, 5, { 0.25f, 0.4f, 0.52f }, 9 },
        { "wraps past the top of the range", 0, 16, 14, { 0.25f, 0.52f }, 2 },
        { "anticlockwise wraps below zero", 1, 8, 0, { 0.5f, 0.3f, 0.2f }, 14 },
        { "less than one step turns nothing", 2, 7, 3, { 0.1f, 0.1f + 0.9f / 7.0f }, 3 },
        { "just one step", 2, 7, 3, { 0.1f, 0.1f + 1.1f / 7.0f }, 4 },
        { "all the way round past twelve", 3, 4, 1, { 0.6f, 0.8f, 0.95f, 0.1f, 0.3f, 0.45f, 0.59f }, 4 },
        { "back to where it started", 0, 16, 6, { 0.25f, 0.5f, 0.75f, 0.5f, 0.25f }, 6 },
    };

    for (const auto& c : cases)
    {
        setSmith (processor, c.ring, "steg", (float) c.steps);
        setSmith (processor, c.ring, "vrid", (float) c.rotation);
        const float radius = outer * ringRadiusFactor (c.ring);
        int selectedRing = -1;
        // Reset for every case, so a stale value from an earlier case cannot satisfy the selection
        // check.
        view.onSelect = [&] (int ring) { selectedRing = ring; };

        GestureLog log;
        processor.addListener (&log);
        // The press is on the ring itself; the later drag positions are at 0.6 of its radius, off
        // the ring, so only their angle counts once a drag has started.
        view.mouseDown (pressAt (view, atTurn (c.path[0], radius), juce::ModifierKeys::leftButtonModifier));
        for (size_t i = 1; i < c.path.size(); ++i)
            view.mouseDrag (pressAt (view, atTurn (c.path[i], radius * 0.6f), juce::ModifierKeys::leftButtonModifier));
        // Releases at the last angle, back on the ring, to end the gesture.
        view.mouseUp (pressAt (view, atTurn (c.path.back(), radius), {}));
        processor.removeListener (&log);

        // The press that starts a turn also selects the ring.
        EXPECT_EQ (selectedRing, c.ring) << c.name << ": the press still selects";
        EXPECT_EQ (processor.parameters.getRawParameterValue (smithParamId (c.ring, "vrid"))->load(), (float) c.expected)
            << c.name;

        const auto vridIndex = parameterIndex (processor, smithParamId (c.ring, "vrid"));
        // Any logged parameter other than the ring's rotation fails the case.
        for (const auto& [index, events] : log.events)
            EXPECT_EQ (index, vridIndex) << c.name << ": only the rotation moves";
        // Indexing inserts an empty entry when the rotation never changed, which the isEmpty check
        // below handles.
        const auto& events = log.events[vridIndex];
        if (events.isEmpty())
            continue; // nothing turned, or turned back to the same value at every step
        // The checks read "(" and ")" as a gesture's start and end and "c" as one value change. So
        // a whole drag must be one bracketed run of changes, not a gesture per step.
        EXPECT_TRUE (events.startsWith ("(") && events.endsWith (")")) << c.name << ": " << events;
        EXPECT_EQ (events.removeCharacters ("c"), "()") << c.name << ": one gesture per drag";
    }
}

TEST_F (RingViewFixture, AClickWithoutMovingIsNoGesture)
{
    GestureLog log;
    processor.addListener (&log);
    // Turn 0.3 at the outer radius lies on ring 0.
    const auto at = atTurn (0.3f, outer);
    view.mouseDown (pressAt (view, at, juce::ModifierKeys::leftButtonModifier));
    // A drag event at the press point: zero movement must not begin a host gesture.
    view.mouseDrag (pressAt (view, at, juce::ModifierKeys::leftButtonModifier));
    view.mouseUp (pressAt (view, at, {}));
    processor.removeListener (&log);
    EXPECT_TRUE (log.events.empty());
    // The click still selects ring 0 without touching any parameter.
    EXPECT_EQ (view.selected, 0);
}

TEST_F (RingViewFixture, TheWheelOverARingChangesItsHitsOnePerNotchWithinItsSteps)
{
    struct WheelCase
    {
        const char* name;
        int ring;         // -1: between the rings
        int steps;
        int hits;
        std::vector<float> deltas;
        bool smooth;
        int expected;
    };
    // Each wheel event moves the hits by exactly one, in the sign of deltaY, whatever its size,
    // unless the wheel is smooth. Results stay within 0 and the step count: 5 of 5 stays 5 and 0
    // stays 0. Smooth deltas of 0.4 notch add up, 0.4 + 0.4 + 0.4 = 1.2, which gives one change,
    // so 4 becomes 5. A pointer between rings changes nothing.
    const WheelCase cases[] {
        { "one notch up", 0, 16, 5, { RingView::wheelNotch }, false, 6 },
        { "two notches down", 1, 8, 3, { -RingView::wheelNotch, -RingView::wheelNotch }, false, 1 },
        { "a notch of another size still counts once", 2, 8, 3, { 0.234f }, false, 4 },
        { "never above the steps", 3, 5, 5, { RingView::wheelNotch }, false, 5 },
        { "never below zero", 0, 16, 0, { -RingView::wheelNotch }, false, 0 },
        { "smooth scrolling adds up to notches", 1, 12, 4,
          { RingView::wheelNotch * 0.4f, RingView::wheelNotch * 0.4f, RingView::wheelNotch * 0.4f }, true, 5 },
        { "between the rings nothing changes", -1, 16, 5, { RingView::wheelNotch }, false, 5 },
    };

    for (const auto& c : cases)
    {
        // The between-rings case still needs a smith whose hits to check, so it uses smith 0.
        const int smith = std::max (c.ring, 0);
        setSmith (processor, smith, "steg", (float) c.steps);
        setSmith (processor, smith, "slag", (float) c.hits);
        // 0.685 outer radii is midway between the second and third rings and hits neither.
        const float radius = c.ring >= 0 ? outer * ringRadiusFactor (c.ring) : outer * 0.685f;

        GestureLog log;
        processor.addListener (&log);
        for (const auto delta : c.deltas)
        {
            juce::MouseWheelDetails wheel {};
            wheel.deltaY = delta;
            wheel.isSmooth = c.smooth;
            // Every wheel event is placed at turn 0.1 on the chosen radius; only the distance
            // decides the ring.
            view.mouseWheelMove (pressAt (view, atTurn (0.1f, radius), {}), wheel);
        }
        processor.removeListener (&log);

        EXPECT_EQ (processor.parameters.getRawParameterValue (smithParamId (smith, "slag"))->load(), (float) c.expected)
            << c.name;
        for (const auto& [index, events] : log.events)
        {
            EXPECT_EQ (index, parameterIndex (processor, smithParamId (smith, "slag"))) << c.name;
            // Each notch that changes the value must be a gesture of its own, one "(c)", so
            // removing every "(c)" must leave nothing.
            EXPECT_EQ (events.replace ("(c)", ""), "") << c.name << ": each notch is one gesture";
        }
    }
}

//==============================================================================
// Tick: flashes and sparks

TEST_F (RingViewFixture, AFreshViewTakesEveryNonZeroCounterAsNewStrikes)
{
    // A fresh view has seen no counters, so nonzero values here count as strikes since zero, while
    // ring 0 and ring 2 stay at zero and must stay dark.
    processor.engine.hitCount[1].store (7);
    processor.engine.hitCount[3].store (2);
    setSmith (processor, 1, "steg", 8.0f);
    setSmith (processor, 3, "steg", 5.0f);

    // A tick of zero seconds lets flashes and sparks be checked at birth, before any decay or
    // motion.
    view.tick (0.0f);

    EXPECT_EQ (view.getFlash (0), 0.0f);
    EXPECT_EQ (view.getFlash (1), 1.0f);
    EXPECT_EQ (view.getFlash (2), 0.0f);
    EXPECT_EQ (view.getFlash (3), 1.0f);
    EXPECT_EQ (view.getLastHitCount (1), 7u);
    EXPECT_EQ (view.getLastHitCount (3), 2u);

    // 21 for the counter of 7 (lowered to 4), 13 for the counter of 2, all at
    // step 0 of their ring, as no paint has run.
    const auto& sparks = view.getSparks();
    // Each strike throws 5 + 4n sparks for a counter step n held between 1 and 4. The counter of 7
    // is held at 4, giving 21, and the counter of 2 gives 13, so 34 in all.
    ASSERT_EQ (sparks.size(), 34u);
    for (size_t n = 0; n < sparks.size(); ++n)
    {
        // Sparks are in birth order, ring 1's first and then ring 3's.
        const auto at = view.stepPoint (n < 21 ? 1 : 3, 0);
        EXPECT_FLOAT_EQ (sparks[n].x, at.x);
        EXPECT_FLOAT_EQ (sparks[n].y, at.y);
        EXPECT_EQ (sparks[n].age, 0.0f);
        EXPECT_GE (sparks[n].life, 0.35f);
        EXPECT_LT (sparks[n].life, 0.85f + 1.0e-6f);
        // Removing an upward offset of 60 from the vertical velocity, the launch speed must lie
        // between 40 and 200.
        const float speed = std::hypot (sparks[n].vx, sparks[n].vy + 60.0f);
        EXPECT_GE (speed, 40.0f - 1.0e-3f);
        EXPECT_LE (speed, 200.0f + 1.0e-3f);
    }

    // Unchanged counters throw nothing more.
    view.tick (0.0f);
    EXPECT_EQ (view.getSparks().size(), 34u);
}

TEST_F (RingViewFixture, SparksPerStrikeFollowTheCounterDifferenceClampedToOneToFour)
{
    struct Case
    {
        uint32_t before, after;
        size_t sparks;
    };
    // The difference is taken on 32-bit counters and read as signed. 0xFFFFFFFE to 1 is +3, which
    // gives 5 + 4 x 3 = 17. 1 to 0x80000001 is 0x80000000, which is negative as a signed number,
    // so it is raised to 1, giving 9, like a counter going back. A jump of 90 is held at 4, giving
    // 21.
    const Case cases[] = {
        { 10, 11, 9 },  { 10, 12, 13 }, { 10, 13, 17 }, { 10, 14, 21 }, { 10, 100, 21 },
        { 10, 5, 9 },   // went back: below 1, raised to 1
        { 0xFFFFFFFEu, 1u, 17 }, // wrapped by 3
        { 1u, 0x80000001u, 9 },  // as a signed difference this is negative
    };

    for (const auto& c : cases)
    {
        // A new view for each case, so its remembered counter starts unset and the first tick
        // takes c.before as a baseline.
        RingView fresh (processor);
        fresh.setBounds (0, 0, viewWidth, viewHeight);
        processor.engine.hitCount[2].store (c.before);
        fresh.tick (0.0f);
        const auto baseline = fresh.getSparks().size();
        processor.engine.hitCount[2].store (c.after);
        fresh.tick (0.0f);
        EXPECT_EQ (fresh.getSparks().size() - baseline, c.sparks) << c.before << " -> " << c.after;
        // The view remembers the new counter as it stands, not a clamped or adjusted value.
        EXPECT_EQ (fresh.getLastHitCount (2), c.after);
    }
}

TEST_F (RingViewFixture, AFlashFallsByThreePerSecondAndIsGoneAfterFourteenTicks)
{
    processor.engine.hitCount[0].store (1);
    // A strike sets the flash to 1 and the same tick's 0.025 s then takes off 3 x 0.025 = 0.075,
    // leaving 0.925.
    view.tick (0.025f);
    EXPECT_NEAR (view.getFlash (0), 0.925f, 1.0e-6f);

    // After the first tick and these twelve, 13 x 0.075 = 0.975 has gone and 0.025 remains; the
    // fourteenth tick would go below zero and stops at 0.
    for (int t = 2; t <= 13; ++t)
        view.tick (0.025f);
    EXPECT_GT (view.getFlash (0), 0.0f);
    view.tick (0.025f);
    EXPECT_EQ (view.getFlash (0), 0.0f);

    // A strike while still glowing starts again from 1.
    processor.engine.hitCount[0].store (2);
    // A new strike resets the flash to 1, decayed by this tick as before.
    view.tick (0.025f);
    EXPECT_NEAR (view.getFlash (0), 0.925f, 1.0e-6f);
}

TEST_F (RingViewFixture, SparksAreThrownFromTheStepUnderThePlayheadOfTheLastPaint)
{
    plainForge (processor);
    setSmith (processor, 0, "steg", 16.0f);
    // Choice index 3 of "ettan"; the other tests treat 1, 2 and 3 as every 1, 2 and 4 bars and 0
    // as off.
    setParam (processor, "ettan", 3.0f); // every 4 bars
    processor.engine.position.store (1.25 + 0.01); // step 5 at 1/16
    // The paint records each ring's current step; tick has no playhead of its own and throws
    // sparks from the step stored by the last paint.
    paintToImage (view);
    ASSERT_EQ (view.getCurrentStep (0), 5);

    processor.engine.hitCount[0].store (1);
    view.tick (0.0f);
    ASSERT_FALSE (view.getSparks().empty());
    const auto at = view.stepPoint (0, 5);
    for (const auto& s : view.getSparks())
    {
        EXPECT_FLOAT_EQ (s.x, at.x);
        EXPECT_FLOAT_EQ (s.y, at.y);
    }
}

TEST_F (RingViewFixture, SparksFallAndAllDieWithinTheLongestLife)
{
    // A counter of 4 gives 5 + 4 x 4 = 21 sparks.
    processor.engine.hitCount[0].store (4);
    view.tick (0.0f);
    const auto born = view.getSparks();
    ASSERT_EQ (born.size(), 21u);

    view.tick (0.025f);
    ASSERT_EQ (view.getSparks().size(), born.size()); // none lives less than 0.35 s
    for (size_t n = 0; n < born.size(); ++n)
    {
        const auto& s = view.getSparks()[n];
        EXPECT_FLOAT_EQ (s.age, 0.025f);
        // Gravity adds 380 per second to vy first, and y then moves by the new vy, while x moves
        // by the unchanged vx.
        EXPECT_FLOAT_EQ (s.vy, born[n].vy + 380.0f * 0.025f);
        EXPECT_FLOAT_EQ (s.x, born[n].x + born[n].vx * 0.025f);
        EXPECT_FLOAT_EQ (s.y, born[n].y + s.vy * 0.025f);
    }

    // 35 ticks of 0.025 s make 0.875 s, longer than the longest life of 0.85 s.
    for (int t = 0; t < 34; ++t)
        view.tick (0.025f);
    EXPECT_TRUE (view.getSparks().empty());
}

TEST_F (RingViewFixture, TheSparkListNeverGrowsBeyondFourHundred)
{
    // Taken before the first spark, to show later that the list's storage never moves.
    const auto* storage = view.getSparks().data();
    uint32_t count = 0;
    for (int t = 0; t < 60; ++t)
    {
        // Each tick raises all four counters by 4, so 4 rings x 21 = 84 sparks per tick, and the
        // cap is reached on the fifth tick.
        for (auto& c : processor.engine.hitCount)
            c.store (count + 4);
        count += 4;
        view.tick (0.0f);
        ASSERT_LE (view.getSparks().size(), RingView::maxSparks);
    }
    EXPECT_EQ (view.getSparks().size(), RingView::maxSparks);
    EXPECT_EQ (view.getSparks().data(), storage) << "the list must not reallocate";

    // Full: a strike still flashes its ring but adds only as far as sparks have died.
    for (int t = 0; t < 40; ++t)
        view.tick (0.025f);
    ASSERT_TRUE (view.getSparks().empty());
    for (int t = 0; t < 20; ++t)
    {
        // Ring 1 alone now gives 21 sparks a tick; twenty ticks offer 420, and the list stops at
        // the cap.
        processor.engine.hitCount[1].store (count += 4);
        view.tick (0.0f);
    }
    EXPECT_EQ (view.getSparks().size(), RingView::maxSparks);
    // Once the list is full, a strike still lights its ring.
    EXPECT_EQ (view.getFlash (1), 1.0f);
}

TEST (RingViewWithAudio, AStrikeRenderedByTheEngineFlashesItsRing)
{
    BraxelProcessor processor;
    plainForge (processor);
    // Four hits on four steps strike every step, so the first block from position 0 must strike
    // smith 2.
    setSmith (processor, 2, "steg", 4.0f);
    setSmith (processor, 2, "slag", 4.0f);
    for (int s : { 0, 1, 3 })
        setSmith (processor, s, "slag", 0.0f);

    TestPlayHead head;
    // Playing at 120 bpm from position 0.
    head.position = TestPlayHead::playing (120.0, 0.0);
    processor.setPlayHead (&head);
    processor.setRateAndBufferSizeDetails (48000.0, 256);
    processor.prepareToPlay (48000.0, 256);

    RingView view (processor);
    view.setBounds (0, 0, viewWidth, viewHeight);

    juce::AudioBuffer<float> buffer (2, 256);
    juce::MidiBuffer midi;
    processor.processBlock (buffer, midi);
    // Checks that the engine really struck before the view is tested; the later checks rely on a
    // counter step of exactly 1.
    ASSERT_EQ (processor.engine.hitCount[2].load(), 1u);
    // Painted before ticking so the current steps are known when the sparks are thrown.
    paintToImage (view);
    view.tick (0.025f);

    EXPECT_NEAR (view.getFlash (2), 0.925f, 1.0e-6f);
    EXPECT_EQ (view.getFlash (0), 0.0f);
    // One new strike gives 5 + 4 x 1 = 9 sparks.
    EXPECT_EQ (view.getSparks().size(), 9u);
    // The play head is a local declared after the processor and is destroyed first, so the
    // processor is cleared of it here.
    processor.setPlayHead (nullptr);
}

//==============================================================================
// Pattern: what each ring shows

namespace
{
// Zero chaos makes ringPattern's strikes depend only on the pattern settings, position and groups;
// other fields keep their defaults.
ParamSnapshot calmSnapshot()
{
    ParamSnapshot snap;
    snap.kaos = 0.0f;
    return snap;
}
} // namespace

TEST (RingViewPattern, EuclideanHitsFollowStepsHitsRotationAndHammare)
{
    struct Case
    {
        int32_t steps, hits, rotation;
        float hammare;
        std::vector<int> expected;
    };
    // Rotation moves every hit later: 16 steps with 4 hits gives 0, 4, 8, 12, and turned by 1
    // gives 1, 5, 9, 13. Zero hits strikes nothing, 8 of 8 strikes every step whatever the turn,
    // and with hammare at 0 only step 0 of the 16/4 pattern remains.
    const Case cases[] = {
        { 16, 4, 0, 0.5f, { 0, 4, 8, 12 } },  { 16, 4, 1, 0.5f, { 1, 5, 9, 13 } }, { 16, 5, 0, 0.5f, { 0, 4, 7, 10, 13 } },
        { 16, 0, 0, 0.5f, {} },               { 1, 1, 0, 0.5f, { 0 } },            { 1, 0, 0, 0.5f, {} },
        { 7, 3, 2, 0.5f, { 0, 2, 5 } },       { 16, 4, 0, 0.0f, { 0 } },           { 8, 8, 3, 0.5f, { 0, 1, 2, 3, 4, 5, 6, 7 } },
    };
    for (const auto& c : cases)
    {
        auto snap = calmSnapshot();
        snap.hammare = c.hammare;
        snap.smiths[1].steg = c.steps;
        snap.smiths[1].slag = c.hits;
        snap.smiths[1].vrid = c.rotation;
        // Without chaos or groups the pattern is the same at any song position.
        for (const double position : { 0.0, 5.3, 123.0 })
        {
            const auto pattern = RingView::ringPattern (snap, 1, position, false);
            EXPECT_EQ (pattern.steps, c.steps);
            EXPECT_EQ (strikingSteps (pattern), c.expected) << c.steps << "/" << c.hits << " turned " << c.rotation;
            for (int k = 0; k < pattern.steps; ++k)
                EXPECT_EQ (pattern.isHit[(size_t) k], pattern.strikes[(size_t) k]) << "no chaos, no groups";
        }
    }
}

TEST (RingViewPattern, ThePlayheadFollowsRateEttanAndDoubleSpeed)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case
    {
        int32_t steps, takt, ettanBars;
        bool doubleSpeed;
        double position;
        int32_t current;
    };
    // Rate 1 steps last a quarter of a quarter note, so 0.25 is step 1 and 1.0 is step 4. 1.25 is
    // step 5, which wraps to 0 on 5 steps. With ettan every bar, 4.0 starts a new bar at step 0;
    // with it off, 4.0 is step 16 mod 5 = 1. Double speed makes 1.0 step 8 mod 5 = 3. The rate
    // table gives 6 steps per quarter for rate 2, 2 for rate 0 and 8 for rate 3. So 17.0 with a
    // 16-quarter period is 1 quarter in, step 2, and -0.125 is the last step, 15. Non-finite
    // positions give step 0.
    const Case cases[] = {
        { 5, 1, 1, false, 0.0, 0 },     { 5, 1, 1, false, 0.25, 1 },    // a step that begins exactly there is current
        { 5, 1, 1, false, 0.2499, 0 },  { 5, 1, 1, false, 1.0, 4 },     { 5, 1, 1, false, 1.25, 0 },
        { 5, 1, 1, false, 3.75, 0 },    { 5, 1, 1, false, 4.0, 0 },     { 5, 1, 1, false, 4.25, 1 }, // every bar restarts
        { 5, 1, 0, false, 4.0, 1 },     { 5, 1, 0, false, 4.25, 2 },    // ettan off: runs on across bars
        { 5, 1, 1, true, 1.0, 3 },      { 16, 2, 4, false, 1.0, 6 },    { 16, 0, 4, false, 17.0, 2 },
        { 16, 3, 4, false, -0.125, 15 }, { 16, 1, 2, false, 8.5, 2 },   { 1, 3, 0, false, 77.7, 0 },
        { 9, 1, 4, false, nan, 0 },     { 9, 1, 4, false, inf, 0 },     { 9, 1, 4, false, -inf, 0 },
    };
    for (const auto& c : cases)
    {
        auto snap = calmSnapshot();
        snap.ettanBars = c.ettanBars;
        snap.smiths[2].steg = c.steps;
        snap.smiths[2].takt = c.takt;
        const auto pattern = RingView::ringPattern (snap, 2, c.position, c.doubleSpeed);
        EXPECT_EQ (pattern.current, c.current) << "steps " << c.steps << " takt " << c.takt << " ettan " << c.ettanBars
                                               << " at " << c.position;
    }

    auto snap = calmSnapshot();
    snap.smiths[0].steg = 13;
    // Positions far outside 64-bit range, or tiny, must still give a step inside the ring.
    for (const double position : { 1.0e300, -1.0e300, 4.0e15, -9.2e18, 1.0e-300 })
    {
        const auto pattern = RingView::ringPattern (snap, 0, position, false);
        EXPECT_GE (pattern.current, 0) << position;
        EXPECT_LT (pattern.current, 13) << position;
    }
}

TEST (RingViewPattern, SmithsOfAGroupTakeTurnsAndAnOffSmithShowsTheFirstTurn)
{
    struct Case
    {
        // "lag" is the group number; smiths sharing a nonzero group divide the pattern's hits
        // among themselves in turn, and group 0 plays every hit.
        std::array<bool, 4> on;
        std::array<int32_t, 4> lag;
        double position;
        std::array<std::vector<int>, 4> expected;
    };
    const std::vector<int> all { 0, 4, 8, 12 };
    // The default pattern used here strikes 0, 4, 8 and 12. Hit n goes to member n mod (group
    // size), counted in smith order among the smiths that are on. With smiths 0 and 1 in group 1,
    // smith 0 gets hits 0 and 2 (steps 0 and 8) and smith 1 gets hits 1 and 3. With three in a
    // group, smith 0 gets hits 0 and 3 (steps 0 and 12). In the second round, hits 4 to 7 go to
    // smiths 1, 2, 0, 1.
    const Case cases[] = {
        { { true, true, true, true }, { 1, 1, 0, 2 }, 0.0, { std::vector<int> { 0, 8 }, { 4, 12 }, all, all } },
        { { true, true, true, true }, { 1, 1, 0, 2 }, 4.0, { std::vector<int> { 0, 8 }, { 4, 12 }, all, all } },
        { { true, true, true, true }, { 1, 1, 1, 0 }, 0.0, { std::vector<int> { 0, 12 }, { 4 }, { 8 }, all } },
        // Hit numbers run on across the rounds of the ring: 4 to 7 in the second.
        { { true, true, true, true }, { 1, 1, 1, 0 }, 4.0, { std::vector<int> { 8 }, { 0, 12 }, { 4 }, all } },
        // A new "ettan" period counts from 0 again.
        { { true, true, true, true }, { 1, 1, 1, 0 }, 16.5, { std::vector<int> { 0, 12 }, { 4 }, { 8 }, all } },
        // Smith 2 is off: not counted, and drawn with the group's first turn.
        { { true, false, true, true }, { 1, 1, 1, 0 }, 0.0, { std::vector<int> { 0, 8 }, { 0, 8 }, { 4, 12 }, all } },
        // Alone in its group once the others are off.
        { { true, false, false, false }, { 2, 2, 2, 2 }, 0.0, { all, all, all, all } },
    };
    for (const auto& c : cases)
    {
        auto snap = calmSnapshot();
        for (size_t s = 0; s < 4; ++s)
        {
            snap.smiths[s].on = c.on[s];
            snap.smiths[s].lag = c.lag[s];
        }
        for (int32_t s = 0; s < 4; ++s)
            EXPECT_EQ (strikingSteps (RingView::ringPattern (snap, s, c.position, false)), c.expected[(size_t) s])
                << "smith " << s << " at " << c.position;
    }
}

TEST (RingViewPattern, ChaosDropsHitsButNeverTheFirstOfTheTurnedPatternAndHardaStopsIt)
{
    auto snap = calmSnapshot();
    // Full chaos on a full 16-step ring turned by 5, so the first hit of the turned pattern sits
    // at step 5.
    snap.kaos = 1.0f;
    snap.smiths[0].steg = 16;
    snap.smiths[0].slag = 16;
    snap.smiths[0].vrid = 5;

    int dropped = 0;
    // 32 bars, each starting on a multiple of 4 quarter notes; chaos may differ from bar to bar.
    for (int bar = 0; bar < 32; ++bar)
    {
        const auto pattern = RingView::ringPattern (snap, 0, bar * 4.0, false);
        // Step 5 holds the first hit of the turned pattern and chaos never drops it.
        EXPECT_TRUE (pattern.strikes[5]) << "bar " << bar;
        for (int k = 0; k < 16; ++k)
            dropped += pattern.strikes[(size_t) k] ? 0 : 1;
    }
    // About 28 % of 15 x 32.
    EXPECT_GT (dropped, 80);
    EXPECT_LT (dropped, 190);

    // With "harda" on, chaos drops nothing and all 16 steps strike in every bar.
    snap.harda = true;
    for (int bar = 0; bar < 32; ++bar)
        EXPECT_EQ (strikingSteps (RingView::ringPattern (snap, 0, bar * 4.0, false)).size(), 16u) << "bar " << bar;
}

// The ring must show exactly what the engine plays: walk the song position in
// small jumps, render a short block at each, and compare every smith's strikes
// with its ring's current step.
TEST (RingViewWithAudio, TheRingsShowWhatTheEngineStrikes)
{
    struct Setting
    {
        const char* name;
        float ettan, kaos, harda, hammare, seed;
        // The six values follow the suffixes array below, in the same order.
        std::array<std::array<float, 6>, 4> smith; // on, steg, slag, vrid, takt, lag
    };
    const Setting settings[] = {
        { "mixed rates, every 4 bars, full chaos", 3, 1.0f, 0, 0.5f, 77,
          { { { 1, 16, 5, 3, 1, 0 }, { 1, 7, 3, 0, 2, 0 }, { 1, 5, 2, 1, 0, 0 }, { 1, 12, 7, 0, 3, 0 } } } },
        { "groups, every bar", 1, 0.5f, 0, 0.5f, 3,
          { { { 1, 16, 6, 0, 1, 1 }, { 1, 9, 4, 2, 1, 1 }, { 1, 8, 3, 0, 2, 2 }, { 0, 16, 4, 0, 1, 1 } } } },
        { "ettan off, heavy hammer", 0, 0.3f, 0, 0.9f, 1234,
          { { { 1, 11, 4, 0, 3, 0 }, { 1, 16, 9, 7, 1, 2 }, { 1, 1, 1, 0, 0, 2 }, { 1, 6, 2, 5, 2, 0 } } } },
        { "frozen, every 2 bars", 2, 1.0f, 1, 0.2f, 9,
          { { { 1, 13, 6, 2, 1, 0 }, { 0, 16, 8, 0, 1, 0 }, { 1, 3, 2, 0, 3, 1 }, { 1, 15, 15, 4, 0, 1 } } } },
    };
    // Steps at rate 0, 1, 2 and 3 last 12, 6, 4 and 3 twenty-fourths of a quarter note. Probe
    // index 0 is at -2 quarters, which is -48 twenty-fourths, a multiple of all four, so probe % n
    // == 0 marks exactly the probes where a step begins.
    const int probesPerStep[] = { 12, 6, 4, 3 }; // in 1/24 quarter notes, by "takt"

    for (const auto& setting : settings)
    {
        BraxelProcessor processor;
        plainForge (processor);
        setParam (processor, "ettan", setting.ettan);
        setParam (processor, "kaos", setting.kaos);
        setParam (processor, "harda", setting.harda);
        setParam (processor, "hammare", setting.hammare);
        // The seed makes the chaos in the first setting repeatable.
        setParam (processor, "seed", setting.seed);
        const char* suffixes[] = { "on", "steg", "slag", "vrid", "takt", "lag" };
        for (int s = 0; s < 4; ++s)
            for (int f = 0; f < 6; ++f)
                setSmith (processor, s, suffixes[f], setting.smith[(size_t) s][(size_t) f]);

        TestPlayHead head;
        processor.setPlayHead (&head);
        // Blocks of 16 samples at 48 kHz last 1/3000 s, which at 120 bpm is 1/1500 of a quarter
        // note, far shorter than the 1/24 between probes.
        processor.setRateAndBufferSizeDetails (48000.0, 16);
        processor.prepareToPlay (48000.0, 16);
        juce::AudioBuffer<float> buffer (2, 16);
        juce::MidiBuffer midi;

        int strikes = 0, mismatches = 0;
        // 960 probes of 1/24 quarter note make 40 quarter notes, running from two quarters before
        // zero.
        for (int probe = 0; probe < 24 * 40; ++probe)
        {
            // Counters from before the block; a change across the block means the smith struck in
            // it.
            std::array<uint32_t, 4> before {};
            for (size_t s = 0; s < 4; ++s)
                before[s] = processor.engine.hitCount[s].load();

            // Each probe starts 0.0005 quarters past its grid point.
            head.position = TestPlayHead::playing (120.0, -2.0 + probe / 24.0 + 0.0005);
            processor.processBlock (buffer, midi);

            ParamSnapshot snap;
            // The view's pattern is built from the same parameter snapshot and engine position the
            // block used, so the two sides see the same state.
            processor.makeSnapshot (snap);
            for (int32_t s = 0; s < 4; ++s)
            {
                const auto& smith = snap.smiths[(size_t) s];
                const auto pattern = RingView::ringPattern (snap, s, processor.engine.position.load(),
                                                            processor.engine.doubleSpeed.load());
                const bool stepStarts = probe % probesPerStep[smith.takt] == 0;
                // A strike is expected only when a step begins at this probe, the smith is on, and
                // the ring shows a strike at its current step.
                const bool expected = stepStarts && smith.on && pattern.strikes[(size_t) pattern.current];
                const bool struck = processor.engine.hitCount[(size_t) s].load() != before[(size_t) s];
                strikes += struck ? 1 : 0;
                // Every mismatch is counted, but only the first five are reported.
                if (struck != expected && ++mismatches <= 5)
                    ADD_FAILURE() << setting.name << ": smith " << s << " at probe " << probe << " struck " << struck
                                  << ", ring shows " << expected;
            }
        }
        EXPECT_EQ (mismatches, 0) << setting.name;
        // Without a fair number of strikes, a ring and engine that never strike would agree
        // trivially.
        EXPECT_GT (strikes, 100) << setting.name;
        processor.setPlayHead (nullptr);
    }
}

//==============================================================================
// Painting

TEST_F (RingViewFixture, PaintsWithoutHarmForEdgeSettings)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case
    {
        const char* name;
        int w, h;
        float steg, slag, on, ettan, harda;
        double position, tempo;
        int32_t gesture, transposition;
        bool playing;
    };
    // Each case mixes size, pattern, transport and engine read-outs at or past their limits: NaN
    // and infinite positions and tempos, positions beyond 64-bit range, an odd transposition, and
    // views with no room for rings, of size zero, or one pixel high. Painting must give finite
    // sparks and current steps inside each ring.
    const Case cases[] = {
        { "one step", 400, 300, 1, 1, 1, 3, 0, 0.0, 120.0, -1, 0, true },
        { "no hits", 400, 300, 16, 0, 1, 3, 0, 3.3, 120.0, 24, 0, true },
        { "all off", 400, 300, 7, 3, 0, 0, 1, 9.1, 90.0, -1, 0, false },
        { "negative position", 400, 300, 5, 2, 1, 1, 0, -37.6, 128.0, 25, -5, true },
        { "huge position", 400, 300, 16, 16, 1, 4, 0, 1.0e300, 400.0, 26, 6, true },
        { "position beyond 64 bits", 400, 300, 13, 5, 1, 2, 0, -9.3e18, 20.0, 27, 0, true },
        { "non-finite position", 400, 300, 9, 4, 1, 3, 0, nan, 120.0, 99, 0, true },
        { "infinite position", 400, 300, 9, 4, 1, 0, 0, -inf, 120.0, -1, 0, true },
        { "non-finite tempo", 400, 300, 9, 4, 1, 3, 1, 1.0, nan, -1, 0, false },
        { "infinite tempo", 400, 300, 9, 4, 1, 3, 0, 1.0, inf, -1, 0, true },
        { "huge tempo", 400, 300, 9, 4, 1, 3, 0, 1.0, -1.0e300, -1, 0, true },
        { "odd transposition", 400, 300, 9, 4, 1, 3, 0, 1.0, 120.0, -1, -1000, true },
        { "no room for rings", 40, 40, 16, 8, 1, 3, 0, 2.0, 120.0, -1, 0, false },
        { "empty", 0, 0, 16, 8, 1, 3, 0, 2.0, 120.0, -1, 0, false },
        { "sliver", 1180, 1, 16, 8, 1, 3, 0, 2.0, 120.0, -1, 0, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        for (int s = 0; s < 4; ++s)
        {
            setSmith (processor, s, "steg", c.steg);
            setSmith (processor, s, "slag", c.slag);
            setSmith (processor, s, "on", c.on);
            // Groups 0, 1, 2, 0, so grouped and ungrouped rings are both drawn.
            setSmith (processor, s, "lag", (float) (s % 3));
        }
        setParam (processor, "ettan", c.ettan);
        setParam (processor, "harda", c.harda);
        auto& engine = processor.engine;
        engine.position.store (c.position);
        engine.tempo.store (c.tempo);
        engine.gestureNote.store (c.gesture);
        engine.transposition.store (c.transposition);
        engine.playing.store (c.playing);
        // Double speed goes on only in the case whose gesture note is 25.
        engine.doubleSpeed.store (c.gesture == 25);

        RingView fresh (processor);
        fresh.setBounds (0, 0, c.w, c.h);
        fresh.selected = 2;
        // Raises every counter by 3, so the first tick below flashes each ring and throws sparks,
        // whatever the counters held before.
        for (auto& count : engine.hitCount)
            count.store (count.load() + 3);
        fresh.tick (0.025f); // flashes and sparks in the picture
        paintToImage (fresh);
        fresh.tick (0.025f);
        paintToImage (fresh);

        for (int s = 0; s < 4; ++s)
        {
            EXPECT_GE (fresh.getCurrentStep (s), 0);
            // A step count below 1 is checked against 1, as a ring always has at least one step
            // index.
            EXPECT_LT (fresh.getCurrentStep (s), std::max (1, (int) c.steg));
        }
        for (const auto& spark : fresh.getSparks())
            EXPECT_TRUE (std::isfinite (spark.x) && std::isfinite (spark.y));
    }
}

TEST_F (RingViewFixture, TheStartLineIsDrawnExactlyWhileTheTransportIsStopped)
{
    // The same position with the transport playing and stopped, so only the transport state
    // differs between the two pictures.
    processor.engine.position.store (2.0);
    processor.engine.playing.store (true);
    const auto playing = paintToImage (view);
    processor.engine.playing.store (false);
    const auto stopped = paintToImage (view);

    int differentInStrip = 0, differentElsewhere = 0;
    for (int y = 0; y < viewHeight; ++y)
        for (int x = 0; x < viewWidth; ++x)
            if (playing.getPixelAt (x, y) != stopped.getPixelAt (x, y))
                ++(y >= viewHeight - 16 ? differentInStrip : differentElsewhere);

    EXPECT_EQ (differentElsewhere, 0);
    EXPECT_GT (differentInStrip, 0) << "the line asking to start the transport is missing";
}

TEST_F (RingViewFixture, TheBadgeShowsForAHeldGestureNoteOrTheFrozenState)
{
    // Large enough that no ring comes near the centre plate.
    view.setBounds (0, 0, 1180, 800);
    // A point 43 left of and 57 above the centre (590, 400) of the large view, which lies inside
    // the badge.
    const int insideBadgeX = 590 - 43, insideBadgeY = 400 - 57;

    struct Case
    {
        int32_t gesture;
        float harda;
        bool badge;
    };
    // Gesture notes 24 to 27 show the badge and 23 or 28 do not; "harda" on shows it with any
    // note, held or not.
    const Case cases[] = { { -1, 0, false }, { 24, 0, true }, { 25, 0, true }, { 26, 0, true }, { 27, 0, true },
                           { 28, 0, false }, { 23, 0, false }, { -1, 1, true }, { 99, 1, true } };
    for (const auto& c : cases)
    {
        processor.engine.gestureNote.store (c.gesture);
        setParam (processor, "harda", c.harda);
        const auto image = paintToImage (view);
        // The probe pixel must be exactly the accent colour when the badge shows and must be some
        // other colour when it does not.
        EXPECT_EQ (image.getPixelAt (insideBadgeX, insideBadgeY) == palette::accent, c.badge)
            << "gesture " << c.gesture << " harda " << c.harda;
    }
}

TEST_F (RingViewFixture, TheCountdownTurnsToTheAccentColourInTheLastBarOfThePeriod)
{
    // Large enough that no ring comes near the centre plate.
    view.setBounds (0, 0, 1180, 800);
    // A strip 138 wide centred on x = 590, from 22 to 36 below the centre, where the countdown is
    // drawn.
    const auto countdown = juce::Rectangle<int> (590 - 69, 400 + 22, 138, 14);

    // Red text (the accent) against grey text (the dim colour) on the dark plate.
    const auto countPixels = [&] (const juce::Image& image, bool red)
    {
        int n = 0;
        for (int y = countdown.getY(); y < countdown.getBottom(); ++y)
            for (int x = countdown.getX(); x < countdown.getRight(); ++x)
            {
                const auto c = image.getPixelAt (x, y);
                const int r = c.getRed(), g = c.getGreen();
                // Counts red pixels (red above 120 and more than twice green) or grey ones (red
                // above 90 and within 30 of green); a pixel can count as one, the other, or
                // neither.
                n += red ? (r > 120 && r > 2 * g) : (r > 90 && std::abs (r - g) < 30);
            }
        return n;
    };

    struct Case
    {
        float ettan;
        double position;
        bool accent, line;
    };
    // With a 4-bar period of 16 quarter notes, positions 12 up to 16 are in its last bar and show
    // the accent, while 16.0 opens a new period. -1.0 lies in the last bar of the period ending at
    // 0. With every bar a period, each bar is the last, so the accent always shows.
    const Case cases[] = {
        { 1, 0.0, true, true },    { 1, 37.0, true, true },   // every bar: always now
        { 3, 0.0, false, true },   { 3, 5.0, false, true },  { 3, 8.0, false, true }, { 3, 12.0, true, true },
        { 3, 15.99, true, true },  { 3, 16.0, false, true }, { 3, -1.0, true, true }, // the bar before 0 ends a period
        { 0, 12.0, false, false }, // "ettan" off: no line at all
    };
    for (const auto& c : cases)
    {
        setParam (processor, "ettan", c.ettan);
        processor.engine.position.store (c.position);
        const auto image = paintToImage (view);
        const int red = countPixels (image, true), grey = countPixels (image, false);
        EXPECT_EQ (red > 0, c.accent) << "ettan " << c.ettan << " at " << c.position;
        // Grey text must appear only when the countdown is drawn and not in the accent.
        EXPECT_EQ (grey > 0, c.line && ! c.accent) << "ettan " << c.ettan << " at " << c.position;
    }
}

//==============================================================================
// The centre label

TEST (RingViewLabel, EveryRootAndScaleFitsThePlateAndKeepsTheUsualScaleWhereItFits)
{
    // A bold 30 px font; 0.9 horizontal scale is the usual width, and 138 px is the room on the
    // plate.
    const auto font = juce::Font (juce::FontOptions (juce::String(), 30.0f, juce::Font::bold));
    int narrowed = 0;
    for (const auto& root : rootNames())
    {
        for (const auto& scale : scaleNames())
        {
            // The label is the root, a space and the first six letters of the scale name in
            // capitals, the form the view is tested with.
            const auto label = root + " " + scale.substring (0, 6).toUpperCase();
            const float s = RingView::labelScale (label);
            const float usualWidth = juce::GlyphArrangement::getStringWidth (font.withHorizontalScale (0.9f), label);
            if (usualWidth <= 138.0f)
            {
                // A label that fits at the usual scale must keep it exactly.
                EXPECT_EQ (s, 0.9f) << label;
                continue;
            }
            ++narrowed;
            EXPECT_GE (s, 0.7f) << label;
            EXPECT_LT (s, 0.9f) << label;
            // A narrowed label must fit in 138 px at the scale chosen, within rounding.
            EXPECT_LE (juce::GlyphArrangement::getStringWidth (font.withHorizontalScale (s), label), 138.0f + 1.0e-3f) << label;
        }
    }
    // At least one label must take the narrowing path, or the checks above it never run.
    EXPECT_GT (narrowed, 0) << "sharp roots with six-letter names need narrowing";
}

TEST (RingViewLabel, ALongLabelIsDrawnWholeInsideThePlate)
{
    struct LabelCase
    {
        int grund;
        int skala;
    };
    // Choice indices for root and scale; the trailing note gives the label each pair makes.
    const LabelCase cases[] { { 3, 6 }, { 8, 8 }, { 3, 3 }, { 10, 4 }, { 0, 0 } }; // D# OKTAVE, G# KROMAT, D# MOLL P, A# HARMON, C MOLL

    for (const auto& c : cases)
    {
        BraxelProcessor processor;
        setParam (processor, "grund", (float) c.grund);
        setParam (processor, "skala", (float) c.skala);
        RingView view (processor);
        // A square view of 552, centred at 276 with an outer radius of 250, large enough for the
        // plate.
        view.setBounds (0, 0, 552, 552);
        const auto image = paintToImage (view);
        const int cx = 276, cy = 276;

        int left = image.getWidth(), right = -1;
        // Scans a band of rows from 40 above to 5 below the centre for pixels in the exact text
        // colour, keeping the leftmost and rightmost.
        for (int y = cy - 40; y < cy + 6; ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                if (image.getPixelAt (x, y) == palette::text)
                {
                    left = std::min (left, x);
                    right = std::max (right, x);
                }
        ASSERT_GE (right, 0) << c.grund << "/" << c.skala;
        EXPECT_GE (left, cx - 69) << c.grund << "/" << c.skala;
        // The text must stay within 69 of the centre on each side, the 138 px plate.
        EXPECT_LT (right, cx + 69) << c.grund << "/" << c.skala;
        // The whole label, not a shortened one: the text reaches across most of a long label's width.
        if (c.skala != 0 || c.grund != 0)
        {
            EXPECT_GT (right - left, 100) << c.grund << "/" << c.skala;
        }
    }
}

//==============================================================================
// Repainting only what changed

namespace
{
// Paints only the given areas over an image from an earlier paint: the areas are cleared and the
// clip limits the view's paint to them. Pixels outside the areas keep the old picture, so stale
// pixels outside the requested areas survive.
juce::Image paintClipped (RingView& view, juce::Image image, const juce::RectangleList<int>& areas)
{
    juce::Graphics g (image);
    g.reduceClipRegion (areas);
    // As JUCE paints a component that is not opaque: over what lay there before.
    for (const auto& area : areas)
        image.clear (area, juce::Colours::transparentBlack);
    view.paint (g);
    return image;
}

// Counts every differing pixel of two images of the same size and reports whether there were none.
bool samePixels (const juce::Image& a, const juce::Image& b)
{
    int differ = 0;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                ++differ;
    return differ == 0;
}
} // namespace

TEST_F (RingViewFixture, AViewStandingStillAsksForNoRepaint)
{
    processor.engine.position.store (3.3);
    view.tick (0.025f);
    // Before the first paint the view has shown nothing, so it must ask for the whole of its
    // bounds.
    EXPECT_TRUE (view.getRequestedRepaints().containsRectangle (view.getLocalBounds())) << "nothing painted yet";
    paintToImage (view);
    for (int n = 0; n < 40; ++n)
    {
        // With nothing changing, no flash, spark or playhead movement may ask for a repaint.
        view.tick (0.025f);
        EXPECT_TRUE (view.getRequestedRepaints().isEmpty()) << "tick " << n;
    }
    // No flashes or sparks left alive, so nothing still animates.
    EXPECT_FALSE (view.isAnimating());
}

TEST_F (RingViewFixture, WhatChangesDecidesWhatIsRepainted)
{
    struct Case
    {
        const char* name;
        std::function<void (BraxelProcessor&)> change;
        bool whole;
    };
    // Each change must ask for the whole view, except a move within a step. Rate 1 steps are a
    // quarter of a quarter note, so 1.1 is step 4 (4.4 steps) and 1.15 is still step 4 (4.6),
    // whereas 1.35 is step 5.
    const Case cases[] {
        { "the transport plays", [] (BraxelProcessor& p) { p.engine.playing.store (true); }, true },
        { "a strike flashes", [] (BraxelProcessor& p) { p.engine.hitCount[2].fetch_add (1); }, true },
        { "hits change", [] (BraxelProcessor& p) { setSmith (p, 0, "slag", 7.0f); }, true },
        { "the glow changes", [] (BraxelProcessor& p) { setParam (p, "glod", 0.9f); }, true },
        { "the tempo read-out changes", [] (BraxelProcessor& p) { p.engine.tempo.store (97.0); }, true },
        { "a gesture note is held", [] (BraxelProcessor& p) { p.engine.gestureNote.store (26); }, true },
        { "a playhead moves on", [] (BraxelProcessor& p) { p.engine.position.store (p.engine.position.load() + 0.25); }, true },
        { "the song runs on within a step", [] (BraxelProcessor& p) { p.engine.position.store (p.engine.position.load() + 0.05); }, false },
    };

    for (const auto& c : cases)
    {
        BraxelProcessor p;
        plainForge (p);
        // Smith 3 is off, so its playhead cannot be the reason for a repaint.
        setSmith (p, 3, "on", 0.0f);
        RingView v (p);
        v.setBounds (0, 0, viewWidth, viewHeight);
        p.engine.position.store (1.1);
        v.tick (0.025f);
        paintToImage (v);
        v.tick (0.025f);
        // Before the change the view stands still; otherwise a repaint could come from the setup
        // and not from the change.
        ASSERT_TRUE (v.getRequestedRepaints().isEmpty()) << c.name;

        c.change (p);
        v.tick (0.025f);
        const auto& areas = v.getRequestedRepaints();
        if (c.whole)
        {
            EXPECT_TRUE (areas.containsRectangle (v.getLocalBounds())) << c.name;
            continue;
        }
        EXPECT_TRUE (areas.isEmpty()) << c.name;
    }
}

TEST_F (RingViewFixture, ThePlayheadOfASmithThatIsOffIsNoReasonToRepaint)
{
    plainForge (processor);
    for (int s = 0; s < 4; ++s)
        setSmith (processor, s, "on", 0.0f);
    // Every smith is off, so 1.1 to 1.6 moves no playhead that is drawn, from step 4 to step 6 at
    // rate 1.
    processor.engine.position.store (1.1);
    view.tick (0.025f);
    paintToImage (view);
    processor.engine.position.store (1.6);
    view.tick (0.025f);
    EXPECT_TRUE (view.getRequestedRepaints().isEmpty());
}

TEST_F (RingViewFixture, RepaintsAskedForLeaveExactlyTheFullPicture)
{
    plainForge (processor);
    setSmith (processor, 1, "steg", 7.0f);
    setSmith (processor, 1, "slag", 3.0f);
    // Ring 2 at rate 3 has eighth-of-a-quarter steps, so its playhead moves between positions
    // where the others stay put.
    setSmith (processor, 2, "takt", 3.0f);
    setSmith (processor, 3, "on", 0.0f);

    processor.engine.position.store (0.6);
    auto shown = paintToImage (view);
    // Positions that cross step borders for some rings but not others, so the requested areas are
    // sometimes partial.
    for (const double position : { 0.85, 1.0, 1.26, 2.0, 5.9, 6.0 })
    {
        processor.engine.position.store (position);
        view.tick (0.025f);
        const auto areas = view.getRequestedRepaints();
        // Repaints only what the view asked for over the picture already shown, as a host would.
        shown = paintClipped (view, shown, areas);
        // After each partial repaint the shown picture must equal a full paint, so the requests
        // missed nothing that changed.
        EXPECT_TRUE (samePixels (shown, paintToImage (view))) << "at " << position;
    }
}

TEST_F (RingViewFixture, APaintOfPartOfTheViewNeverCountsAsTheWholePicture)
{
    struct Case
    {
        const char* name;
        std::function<void (BraxelProcessor&)> change;
        // Each case changes something that needs the whole view, then exposes a region before the
        // next tick, so a paint limited to that region happens first.
        juce::RectangleList<int> exposed; // what another window lays bare before the next tick
    };
    juce::RectangleList<int> twoCorners;
    twoCorners.add ({ 0, 0, 30, 20 });
    twoCorners.add ({ viewWidth - 30, viewHeight - 20, 30, 20 });
    // The first case's clip has the whole view as its bounds while covering only two corners. A
    // paint under it must not count as the full picture, or the rest of the view would keep the
    // old root.
    const Case cases[] {
        { "the root changes, then a window moves off two corners: a clip whose bounds are the whole view",
          [] (BraxelProcessor& p) { setParam (p, "grund", 7.0f); }, twoCorners },
        { "a ring's hits change, then a tooltip lifts off its top",
          [] (BraxelProcessor& p) { setSmith (p, 0, "slag", 7.0f); }, juce::RectangleList<int> ({ 150, 0, 100, 16 }) },
        { "a gesture note is held, then the pointer leaves a corner",
          [] (BraxelProcessor& p) { p.engine.gestureNote.store (26); }, juce::RectangleList<int> ({ 0, 0, 8, 8 }) },
    };

    for (const auto& c : cases)
    {
        BraxelProcessor p;
        plainForge (p);
        p.engine.position.store (1.1);
        RingView v (p);
        v.setBounds (0, 0, viewWidth, viewHeight);
        HeadlessScreen screen (v);
        const auto tick = [&v] { v.tick (0.025f); };
        // Ticks inside a paint cycle of the screen, so the view's repaint requests are painted as
        // the screen handles them.
        screen.paintAround (tick);
        // A copy of the settled picture, so the change below must show up as differing pixels.
        const auto before = screen.image().createCopy();

        c.change (p);
        screen.expose (c.exposed);
        screen.paintAround (tick);

        // Compares the picture before the change with a fresh paint, so the change really alters
        // what is drawn.
        ASSERT_GT (differingPixels (before, screen.freshImage(), screen.getLocalBounds()), 0)
            << c.name << ": the picture must change";
        // The screen's picture, built only from the painted regions, must match a full fresh
        // paint.
        EXPECT_EQ (screen.pixelsOffTheFreshPicture(), 0) << c.name;

        // Once everything is painted, a further tick must ask for nothing.
        v.tick (0.025f);
        EXPECT_TRUE (v.getRequestedRepaints().isEmpty()) << c.name << ": standing still again";
    }
}
