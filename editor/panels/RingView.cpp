/*
 * Draws each smith's ring with its step marks, a polygon through the striking hits and a flash,
 * along with spark particles and a centre plate that shows key and scale, tempo, the countdown to
 * the one and a gesture badge. tick reads the engine's hit counters, which start flashes and
 * sparks. It then ages both and calls requestRepaints, which uses a RefreshRecord of Frame to
 * decide whether the whole view repaints. paint builds the same Frame from a fresh snapshot and
 * the engine position, reports it to the record, and stores each ring's current step, which
 * throwSparks later uses to place new sparks. A press picks a ring, a drag turns its "vrid"
 * parameter inside one host gesture that endTurn closes, and the wheel changes its "slag".
 */
#include "editor/panels/RingView.h"

#include "editor/look/Fonts.h"
#include "editor/look/Palette.h"
#include "editor/texts/Texts.h"
#include "engine/params/ChoiceLists.h"
#include "engine/sequencer/FloorMod.h"
#include "engine/sequencer/GestureNote.h"
#include "engine/sequencer/HitDecision.h"
#include "engine/params/ParameterIds.h"
#include "engine/Utf8.h"

#include <algorithm>
#include <cmath>

namespace
{
// At this rate a flash falls from 1 to 0 in a third of a second.
constexpr float flashFallPerSecond = 3.0f;

void fillDisc (juce::Graphics& g, juce::Point<float> centre, float diameter)
{
    g.fillEllipse (juce::Rectangle<float> (diameter, diameter).withCentre (centre));
}

void drawCircle (juce::Graphics& g, juce::Point<float> centre, float diameter, float thickness)
{
    g.drawEllipse (juce::Rectangle<float> (diameter, diameter).withCentre (centre), thickness);
}

// The word for a held gesture note, or for the frozen state; empty for none.
juce::String badgeWord (int32_t gestureNote, bool harda)
{
    // A held gesture note takes priority over the frozen state.
    switch (gestureNote)
    {
        case gestureBarsOnly: return utf8 ("SLÄCK");
        case gestureDoubleSpeed: return "STORM";
        case gestureGlow: return utf8 ("ÄSSJAN");
        case gestureHarden: return utf8 ("HÄRDNING");
        default: break;
    }
    return harda ? utf8 ("HÄRDAD") : juce::String();
}
} // namespace

RingView::RingView (BraxelProcessor& processorToShow)
    : processor (processorToShow)
{
    // Reserved once, so throwing sparks on the timer never reallocates.
    sparks.reserve (maxSparks);
    setTooltip (tr (utf8 ("Klicka på en ring för att välja smed. "
                          "Dra runt för att vrida, rulla för fler eller färre slag")));
}

RingView::~RingView()
{
    // A view rebuilt in the middle of a drag still closes the host's gesture.
    endTurn();
}

ParamSnapshot RingView::takeSnapshot() const
{
    ParamSnapshot snap;
    // Every call reads the parameters afresh, so callers that need several values from one moment
    // take a single snapshot and reuse it.
    processor.makeSnapshot (snap);
    return snap;
}

float RingView::outerRadius() const
{
    // Half the shorter side minus a 26-pixel margin. Example: 400×300 gives 124. A small view
    // gives zero or less, which paint checks.
    return (float) std::min (getWidth(), getHeight()) * 0.5f - 26.0f;
}

float RingView::ringRadius (int ring) const
{
    return outerRadius() * ringRadiusFactor (ring);
}

juce::Point<float> RingView::stepPoint (int ring, int step) const
{
    ring = juce::jlimit (0, 3, ring);
    return pointOnRing (ring, step, takeSnapshot().smiths[(size_t) ring].steg);
}

juce::Point<float> RingView::pointOnRing (int ring, int step, int steps) const
{
    // At least one step, so the division is defined. Step 0 sits at 12 o'clock and the steps run
    // clockwise. Example: step 2 of 8 gives 0.5π − 0.5π = 0, which is 3 o'clock.
    steps = std::max (1, steps);
    const double angle = (double) step / (double) steps * juce::MathConstants<double>::twoPi
                         - juce::MathConstants<double>::halfPi;
    const double radius = ringRadius (ring);
    const double cx = getWidth() * 0.5, cy = getHeight() * 0.5;
    return { (float) (cx + radius * std::cos (angle)), (float) (cy + radius * std::sin (angle)) };
}

int RingView::hitTestRing (juce::Point<float> p) const
{
    const float cx = (float) getWidth() * 0.5f;
    const float cy = (float) getHeight() * 0.5f;
    const float d = std::hypot (p.x - cx, p.y - cy);

    const float outerGap = std::abs (d - ringRadius (0));
    // A NaN gap, from a NaN pointer position, fails every comparison: best then stays at 1e9 and
    // ring at -1, so the pointer misses.
    float best = std::min (1.0e9f, outerGap);
    int ring = outerGap < 1.0e9f ? 0 : -1;

    // Strictly closer only, so a tie keeps the outer ring.
    for (int i = 1; i < numSmiths; ++i)
    {
        const float gap = std::abs (d - ringRadius (i));
        if (gap < best)
        {
            best = gap;
            ring = i;
        }
    }

    // A ring is accepted only within a tenth of the outer radius. Example: with an outer radius of
    // 124, the pointer must be within 12.4 pixels of the nearest ring.
    return 0.1f * outerRadius() > best ? ring : -1;
}

float RingView::turnFraction (juce::Point<float> p) const
{
    const double dx = (double) p.x - getWidth() * 0.5;
    const double dy = (double) p.y - getHeight() * 0.5;
    // Adding a quarter turn puts 12 o'clock at 0 and 3 o'clock at 0.25. Example: the upper left
    // gives (−0.75π + 0.5π) / 2π = −0.125, which the floor wraps to 0.875.
    const double turns = (std::atan2 (dy, dx) + juce::MathConstants<double>::halfPi) / juce::MathConstants<double>::twoPi;
    const auto fraction = (float) (turns - std::floor (turns));
    // A hair below a whole turn rounds up to 1 as a float.
    return fraction < 1.0f ? fraction : 0.0f;
}

RingView::Pattern RingView::ringPattern (const ParamSnapshot& snap, int32_t smith, double ppq, bool doubleSpeed) noexcept
{
    Pattern pattern;
    // The smith and step count are clamped so the arrays and the division by steps stay valid.
    smith = std::clamp (smith, 0, numSmiths - 1);
    const auto& settings = snap.smiths[(size_t) smith];
    const int32_t steps = std::clamp (settings.steg, 1, maxSteps);
    pattern.steps = steps;

    // A hair past the published position, so a step that begins exactly there shows as current.
    const auto where = locateStep (snap, ppq + 0.0000001, stepBeats (snap, smith, doubleSpeed));
    // floorMod keeps the current step within 0..steps-1 for negative positions too, and first is
    // the absolute step where the current cycle began. Example: with 5 steps, step 13 gives
    // current 3 and first 10, and step −2 gives current 3 and first −5.
    const auto current = floorMod (where.step, steps);
    pattern.current = (int32_t) current;
    const auto first = where.step - current;

    // The sequencer never plays a smith that is off, so its rule leaves an off
    // smith's turn in a group open. The ring draws it as the group's first
    // member: the hits it shows are those that rank 0 would strike.
    const bool offInGroup = ! settings.on && settings.lag != 0;
    ParamSnapshot withoutGroup;
    TeamTurn firstTurn;
    if (offInGroup)
    {
        // A copy with lag 0 makes decideHit treat the smith as ungrouped, and firstTurn gives the
        // group's size with rank 0.
        withoutGroup = snap;
        withoutGroup.smiths[(size_t) smith].lag = 0;
        firstTurn = { teamTurn (snap, smith).size, 0 };
    }

    for (int32_t k = 0; k < steps; ++k)
    {
        // Each of the cycle's steps is decided at its absolute step number, so the ring shows the
        // whole cycle that is playing now.
        const auto hit = decideHit (offInGroup ? withoutGroup : snap, smith, first + k, where.period);
        pattern.isHit[(size_t) k] = hit.isHit;
        bool strikes = hit.isHit && hit.strikes;
        if (offInGroup && ! takesTurn (firstTurn, hit.hitNo))
            strikes = false;
        pattern.strikes[(size_t) k] = strikes;
    }
    return pattern;
}

void RingView::tick (float dt)
{
    // The owner passes its timer period; anything else must not make sparks immortal.
    if (! std::isfinite (dt) || dt < 0.0f)
        dt = 0.0f;

    for (int i = 0; i < numSmiths; ++i)
    {
        const auto index = (size_t) i;
        // The unsigned subtraction survives wraparound: last 4294967295 and count 1 give 2. The
        // result is clamped to 1..4, so one tick throws 9 to 21 sparks (a difference of 3 throws
        // 17).
        const uint32_t count = processor.engine.hitCount[index].load();
        if (count != lastHitCount[index])
        {
            const auto diff = std::clamp (static_cast<int32_t> (count - lastHitCount[index]), 1, 4);
            lastHitCount[index] = count;
            flash[index] = 1.0f;
            throwSparks (i, diff * 4 + 5);
        }
        // The decay also runs on the tick that set the flash, so with a dt of 1/60 a new flash is
        // first painted at 0.95.
        flash[index] = std::max (0.0f, flash[index] - flashFallPerSecond * dt);
    }

    advanceSparks (sparks, dt);

    // This comes after the flashes and sparks are updated, so the frame that is compared already
    // holds this tick's state.
    requestRepaints();
}

bool RingView::isAnimating() const noexcept
{
    // True while the transport plays, while sparks remain, or while any flash is above zero.
    if (processor.engine.playing.load() || ! sparks.empty())
        return true;
    return std::any_of (flash.begin(), flash.end(), [] (float f) { return f > 0.0f; });
}

void RingView::requestRepaints()
{
    requested.clear();

    // While the transport plays the rings move on every tick. Standing still,
    // a repaint is only worth its cost when the picture would differ. It is
    // always the whole view: JUCE's anti-aliasing at the edge of a partial
    // repaint can leave a pixel one step off the full picture.
    if (processor.engine.playing.load() || ! sparks.empty()
        || record.needsRepaint (makeFrame (takeSnapshot(), processor.engine.position.load())))
    {
        requested.add (getLocalBounds());
        repaint();
    }
}

void RingView::throwSparks (int smith, int count)
{
    // Sparks start at the step that paint last stored for this ring.
    const auto at = stepPoint (smith, currentStep[(size_t) smith]);
    auto& random = juce::Random::getSystemRandom();
    for (int n = 0; n < count; ++n)
    {
        // Drawn even when the spark is dropped, so the generator moves on the same.
        const float u1 = random.nextFloat();
        const float u2 = random.nextFloat();
        const float u3 = random.nextFloat();
        if (sparks.size() < maxSparks)
            sparks.push_back (makeSpark (at, u1, u2, u3));
    }
}

void RingView::mouseDown (const juce::MouseEvent& e)
{
    // endTurn must run before drag is reset, because it reads drag.ring and drag.inGesture to
    // close the open gesture.
    endTurn();
    const int ring = hitTestRing (e.position);
    drag = {};
    drag.ring = ring;
    if (ring < 0)
        return;

    const auto snap = takeSnapshot();
    // The rotation, step count and angle are captured at the press, so the drag works relative to
    // where it started and not to the live parameter.
    drag.rotation = snap.smiths[(size_t) ring].vrid;
    drag.steps = snap.smiths[(size_t) ring].steg;
    drag.turn = turnFraction (e.position);
    drag.lastTurn = drag.turn;

    // The view repaints only when the selection changes, but onSelect is called on every press
    // that lands on a ring.
    if (selected != ring)
    {
        selected = ring;
        repaint();
    }
    if (onSelect)
        onSelect (ring);
}

void RingView::mouseDrag (const juce::MouseEvent& e)
{
    if (drag.ring >= 0)
        turnRing (e.position);
}

void RingView::turnRing (juce::Point<float> pointer)
{
    // Followed event by event, so a drag that goes all the way round keeps
    // counting instead of jumping back at 12 o'clock.
    const float now = turnFraction (pointer);
    // Unwraps across 12 o'clock. Example: last 0.95 and now 0.02 give −0.93, which becomes +0.07.
    double step = (double) now - (double) drag.lastTurn;
    if (step > 0.5)
        step -= 1.0;
    else if (step < -0.5)
        step += 1.0;
    drag.turned += step;
    drag.lastTurn = now;

    auto* parameter = dynamic_cast<juce::RangedAudioParameter*> (
        processor.parameters.getParameter (smithParamId (drag.ring, "vrid")));
    if (parameter == nullptr)
        return;

    // One rotation step for every 1/steps of a turn, wrapped into the parameter's range.
    const auto& range = parameter->getNormalisableRange();
    const auto low = (int64_t) std::lround (range.start);
    const auto count = std::max<int64_t> (1, (int64_t) std::lround (range.end) - low + 1);
    // trunc goes toward zero, so less than one step's worth of turning in either direction moves
    // nothing. Example: with 8 steps, a turn of 0.3 gives 2 and a turn of −0.3 gives −2.
    const auto by = (int64_t) std::trunc (drag.turned * drag.steps);
    // Example: a range of 0..15 gives a count of 16, and a start of 14 turned by 5 gives floorMod
    // (19, 16) = 3.
    const auto rotation = low + floorMod (drag.rotation + by - low, count);

    const auto current = (int64_t) std::lround (parameter->convertFrom0to1 (parameter->getValue()));
    // No change means no notification, so a press without any movement never opens a gesture.
    if (rotation == current)
        return;
    // The gesture is opened on the first real change and kept open until endTurn.
    if (! drag.inGesture)
    {
        parameter->beginChangeGesture();
        drag.inGesture = true;
    }
    parameter->setValueNotifyingHost (parameter->convertTo0to1 ((float) rotation));
}

void RingView::endTurn()
{
    // Once the gesture is closed, further calls do nothing, so the press, the release and the
    // destructor can all call this.
    if (! drag.inGesture)
        return;
    drag.inGesture = false;
    if (auto* parameter = processor.parameters.getParameter (smithParamId (drag.ring, "vrid")))
        parameter->endChangeGesture();
}

void RingView::mouseUp (const juce::MouseEvent&)
{
    endTurn();
    // With ring −1, later drag events are ignored until the next press lands on a ring.
    drag.ring = -1;
}

// Never handed on, so the wheel over the rings never scrolls an ancestor.
void RingView::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    const int ring = hitTestRing (e.position);
    if (ring < 0)
        return;

    // A notched wheel gives one event per notch, whatever size its platform
    // reports; a smooth one is added up into notches.
    const float delta = wheel.isReversed ? -wheel.deltaY : wheel.deltaY;
    int notches = 0;
    if (! wheel.isSmooth)
    {
        // A notched event clears any smooth travel left over and counts as exactly one notch in
        // its direction.
        wheelTravel = 0.0f;
        notches = delta > 0.0f ? 1 : (delta < 0.0f ? -1 : 0);
    }
    else
    {
        wheelTravel += delta;
        // trunc keeps the remainder with its sign. Example: travel worth 2.5 notches gives 2
        // notches and keeps half a notch.
        notches = (int) std::trunc (wheelTravel / wheelNotch);
        wheelTravel -= (float) notches * wheelNotch;
    }
    if (notches == 0)
        return;

    auto* parameter = processor.parameters.getParameter (smithParamId (ring, "slag"));
    if (parameter == nullptr)
        return;
    const auto snap = takeSnapshot();
    const auto& smith = snap.smiths[(size_t) ring];
    // Hits stay within 0..steg. Example: 5 hits of 8 steps with +4 notches gives 8.
    const auto hits = std::clamp (smith.slag + notches, 0, smith.steg);
    if (hits == smith.slag)
        return;
    // Each wheel change is a complete gesture of its own.
    parameter->beginChangeGesture();
    parameter->setValueNotifyingHost (parameter->convertTo0to1 ((float) hits));
    parameter->endChangeGesture();
}

bool RingView::Frame::operator== (const Frame& other) const noexcept
{
    for (size_t i = 0; i < flash.size(); ++i)
    {
        const auto& a = patterns[i];
        const auto& b = other.patterns[i];
        // The playhead of a smith that is off is not drawn.
        const bool playheadShown = on[i] || other.on[i];
        // The current step counts only when the playhead is shown in either frame, so an off
        // ring's moving position never forces a repaint.
        if (a.steps != b.steps || (playheadShown && a.current != b.current) || a.isHit != b.isHit || a.strikes != b.strikes
            || on[i] != other.on[i] || ! juce::exactlyEqual (flash[i], other.flash[i]))
            return false;
    }
    return selected == other.selected && juce::exactlyEqual (glod, other.glod) && label == other.label
           && tempo == other.tempo && countdown == other.countdown && badge == other.badge
           && playing == other.playing && sparks == other.sparks;
}

RingView::Frame RingView::makeFrame (const ParamSnapshot& snap, double position) const
{
    auto& engine = processor.engine;
    Frame frame;
    const bool doubleSpeed = engine.doubleSpeed.load();
    for (int i = 0; i < numSmiths; ++i)
    {
        const auto index = (size_t) i;
        frame.patterns[index] = ringPattern (snap, i, position, doubleSpeed);
        frame.on[index] = snap.smiths[index].on;
        frame.flash[index] = flash[index];
    }
    frame.selected = selected;
    frame.glod = snap.glod;

    // Root and scale names are shown as they are in both languages.
    const auto& roots = rootNames();
    const auto& scales = scaleNames();
    const int32_t transposition = engine.transposition.load();
    // +12 and floorMod keep the root index within 0..11. Example: root 10 with transposition 5
    // gives 3, and root 0 with −15 gives 9. The scale is clamped and shortened to six upper-case
    // letters.
    frame.label = roots[(int) floorMod ((int64_t) snap.grund + 12 + transposition, 12)] + " "
                  + scales[juce::jlimit (0, scales.size() - 1, (int) snap.skala)].substring (0, 6).toUpperCase();

    const double tempo = engine.tempo.load();
    // A non-finite tempo leaves the text empty, and paintCentre then skips it. The clamp keeps
    // llround within the range of its result.
    if (std::isfinite (tempo))
        frame.tempo = juce::String ((juce::int64) std::llround (std::clamp (tempo, -1.0e9, 1.0e9))) + " BPM";

    const int32_t bars = snap.ettanBars;
    if (bars > 0)
    {
        // Whole bars in a double: exact far beyond any song, and defined for any position.
        const double bar = std::isfinite (position) ? std::floor (position * 0.25 + 0.000000001) : 0.0;
        double inPeriod = std::fmod (bar, (double) bars);
        if (inPeriod < 0.0)
            inPeriod += bars;
        // Example: with 4 bars, bar 4 gives 4 and bar 7 gives 1. Bar −1 gives fmod −1, which
        // becomes 3 and then a countdown of 1.
        frame.countdown = bars - (int32_t) inPeriod;
    }

    frame.badge = badgeWord (engine.gestureNote.load(), snap.harda);
    frame.playing = engine.playing.load();
    // Only whether sparks exist is recorded; while they do, requestRepaints repaints on every tick
    // anyway.
    frame.sparks = ! sparks.empty();
    return frame;
}

float RingView::labelScale (const juce::String& label)
{
    constexpr float usual = 0.9f, plateWidth = 138.0f;
    // Gives a scale for the 30-point bold label measured against the 138-pixel plate, starting
    // from the usual 0.9.
    return horizontalScaleToFit (boldFont (30.0f).withHorizontalScale (usual), label, plateWidth);
}

void RingView::paint (juce::Graphics& g)
{
    ++paintCount;
    const double position = processor.engine.position.load();
    const auto frame = makeFrame (takeSnapshot(), position);
    // The frame that is actually drawn is reported, so a paint of a frame other than the one last
    // asked for marks the record.
    record.painted (frame);
    // throwSparks reads these on the next tick to place new sparks.
    for (size_t i = 0; i < currentStep.size(); ++i)
        currentStep[i] = frame.patterns[i].current;

    // Too small a view has no room for rings; the rest still shows.
    if (outerRadius() > 0.0f)
    {
        paintGlow (g, frame.glod);
        for (int i = 0; i < numSmiths; ++i)
            paintRing (g, i, frame);
    }

    paintSparks (g);
    paintCentre (g, frame);
    // The hint to start the transport is shown only while it is stopped.
    if (! frame.playing)
        paintStartLine (g);
}

void RingView::paintGlow (juce::Graphics& g, float glod) const
{
    const float cx = (float) getWidth() * 0.5f;
    const float cy = (float) getHeight() * 0.5f;
    const float radius = outerRadius();
    // The heat rises with glod: 0 gives heatColour(0.35) at alpha 0.16, and 1 gives
    // heatColour(0.85) at alpha 0.30. The glow fades to transparent at 1.1 radii.
    juce::ColourGradient glow (heatColour (glod * 0.5f + 0.35f).withAlpha (glod * 0.14f + 0.16f), cx, cy,
                               palette::background.withAlpha (0.0f), cx + 1.1f * radius, cy, true);
    g.setGradientFill (glow);
    g.fillEllipse (juce::Rectangle<float> (2.3f * radius, 2.3f * radius).withCentre ({ cx, cy }));
}

void RingView::paintRing (juce::Graphics& g, int ring, const Frame& frame) const
{
    paintRingCircle (g, ring, frame);
    paintRingPolygon (g, ring, frame);
    paintStepMarks (g, ring, frame);
}

void RingView::paintRingCircle (juce::Graphics& g, int ring, const Frame& frame) const
{
    // selected is −1 when no ring is chosen, so then no ring matches.
    const bool isSelected = ring == frame.selected;
    const juce::Point<float> centre ((float) getWidth() * 0.5f, (float) getHeight() * 0.5f);
    auto outline = isSelected ? palette::controlOutline.brighter (0.35f) : palette::controlOutline;
    // An off ring is drawn at half alpha.
    g.setColour (outline.withAlpha (frame.on[(size_t) ring] ? 1.0f : 0.5f));
    drawCircle (g, centre, 2.0f * ringRadius (ring), isSelected ? 1.6f : 1.0f);
}

// Through the hits that strike, in step order; brighter and thicker while the ring flashes.
void RingView::paintRingPolygon (juce::Graphics& g, int ring, const Frame& frame) const
{
    const auto index = (size_t) ring;
    const auto& pattern = frame.patterns[index];
    const bool on = frame.on[index];
    const float f = frame.flash[index];
    const auto colour = smithColour (ring);

    juce::Path polygon;
    int corners = 0;
    for (int k = 0; k < pattern.steps; ++k)
    {
        if (! pattern.strikes[(size_t) k])
            continue;
        const auto point = pointOnRing (ring, k, pattern.steps);
        if (corners++ == 0)
            polygon.startNewSubPath (point);
        else
            polygon.lineTo (point);
    }
    // Three or more striking hits are filled. Two strikes give only a stroked line, and one gives
    // nothing.
    if (corners >= 3)
    {
        polygon.closeSubPath();
        g.setColour (colour.withAlpha (f * 0.12f + (on ? 0.06f : 0.02f)));
        g.fillPath (polygon);
    }
    if (corners >= 2)
    {
        g.setColour (colour.withAlpha (on ? f * 0.4f + 0.45f : 0.15f));
        // The line grows from 1.2 to 2.4 pixels as the flash rises from 0 to 1.
        g.strokePath (polygon, juce::PathStrokeType (f * 1.2f + 1.2f, juce::PathStrokeType::mitered,
                                                     juce::PathStrokeType::butt));
    }
}

void RingView::paintStepMarks (juce::Graphics& g, int ring, const Frame& frame) const
{
    const auto index = (size_t) ring;
    const auto& pattern = frame.patterns[index];
    const bool on = frame.on[index];
    const float f = frame.flash[index];
    const auto colour = smithColour (ring);

    for (int k = 0; k < pattern.steps; ++k)
    {
        const auto point = pointOnRing (ring, k, pattern.steps);
        // The playhead is marked only on rings that are on.
        const bool current = on && k == pattern.current;

        if (pattern.isHit[(size_t) k])
        {
            // The current hit grows from 9 to 14 pixels with the flash.
            const float size = current ? 9.0f + 5.0f * f : 9.0f;
            if (on && pattern.strikes[(size_t) k] && current)
            {
                // A faint halo 3.2 times the disc's size is drawn under the hot centre.
                g.setColour (heatColour (std::clamp (f * 0.3f + 0.7f, 0.0f, 1.0f)).withAlpha (f * 0.35f));
                fillDisc (g, point, 3.2f * size);
                g.setColour (heatColour (std::clamp (f * 0.25f + 0.75f, 0.0f, 1.0f)));
                fillDisc (g, point, size);
            }
            else if (on && pattern.strikes[(size_t) k])
            {
                g.setColour (colour);
                fillDisc (g, point, size);
            }
            else
            {
                // Hits that do not strike, and all hits of an off ring, are drawn as outlines.
                g.setColour (colour.withAlpha (on ? 0.6f : 0.25f));
                drawCircle (g, point, size, 1.2f);
            }
        }
        else if (current)
        {
            g.setColour (palette::text.withAlpha (0.8f));
            fillDisc (g, point, 5.0f);
        }
        else
        {
            g.setColour (palette::controlOutline.brighter (0.2f).withAlpha (on ? 1.0f : 0.4f));
            fillDisc (g, point, 3.0f);
        }
    }
}

void RingView::paintSparks (juce::Graphics& g) const
{
    for (const auto& s : sparks)
    {
        // u is the spark's aged fraction: it fades out and shrinks from 2.6 to 1.04 pixels across
        // its life.
        const float u = s.age / s.life;
        g.setColour (heatColour (std::clamp (1.0f - u, 0.0f, 1.0f)).withAlpha (1.0f - u));
        fillDisc (g, { s.x, s.y }, (1.0f - 0.6f * u) * 2.6f);
    }
}

void RingView::paintCentre (juce::Graphics& g, const Frame& frame) const
{
    const float cx = (float) getWidth() * 0.5f;
    const float cy = (float) getHeight() * 0.5f;

    g.setColour (palette::background.withAlpha (0.8f));
    g.fillRoundedRectangle (cx - 69.0f, cy - 42.0f, 138.0f, 84.0f, 8.0f);

    // A label too wide for the plate is narrowed to fit rather than cut short.
    g.setColour (palette::text);
    g.setFont (boldFont (30.0f).withHorizontalScale (labelScale (frame.label)));
    // The text box is 150 pixels wide, wider than the 138-pixel plate, and drawn without an
    // ellipsis.
    g.drawText (frame.label, juce::Rectangle<float> (cx - 75.0f, cy - 46.0f, 150.0f, 52.0f),
                juce::Justification::centredBottom, false);

    g.setFont (boldFont (10.5f));
    if (frame.tempo.isNotEmpty())
    {
        g.setColour (palette::dimText);
        g.drawText (frame.tempo, juce::Rectangle<float> (cx - 75.0f, cy + 6.0f, 150.0f, 14.0f),
                    juce::Justification::centred, true);
    }

    if (frame.countdown > 0)
    {
        const auto area = juce::Rectangle<float> (cx - 75.0f, cy + 22.0f, 150.0f, 14.0f);
        // A countdown of 1 reads as "now".
        if (frame.countdown == 1)
        {
            g.setColour (palette::accent);
            g.drawText (tr ("ETTAN NU"), area, juce::Justification::centred, true);
        }
        else
        {
            g.setColour (palette::dimText);
            g.drawText (tr ("ETTAN OM ") + juce::String (frame.countdown), area, juce::Justification::centred, true);
        }
    }

    if (frame.badge.isNotEmpty())
    {
        const auto badge = juce::Rectangle<float> (cx - 46.0f, cy - 65.0f, 92.0f, 18.0f);
        g.setColour (palette::accent);
        g.fillRoundedRectangle (badge, 4.0f);
        g.setColour (palette::background);
        g.setFont (boldFont (11.0f));
        // The frame holds the untranslated word and it is translated only here, so comparing
        // frames does not depend on the language.
        g.drawText (tr (frame.badge), badge, juce::Justification::centred, true);
    }
}

void RingView::paintStartLine (juce::Graphics& g) const
{
    // The hint sits in a strip at most 16 pixels high along the bottom.
    const int strip = std::min (getHeight(), 16);
    g.setColour (palette::dimText);
    g.setFont (plainFont (10.5f));
    g.drawText (tr (utf8 ("Starta transporten så börjar smederna slå")),
                juce::Rectangle<float> (0.0f, (float) (getHeight() - strip), (float) getWidth(), (float) strip),
                juce::Justification::centred, true);
}
