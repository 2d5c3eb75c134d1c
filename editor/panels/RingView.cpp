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

RingView::~RingView() = default;

float RingView::rawValue (const juce::String& id) const
{
    const auto* value = processor.parameters.getRawParameterValue (id);
    return value != nullptr ? value->load() : 0.0f;
}

float RingView::outerRadius() const
{
    return (float) std::min (getWidth(), getHeight()) * 0.5f - 26.0f;
}

float RingView::ringRadius (int ring) const
{
    return outerRadius() * ringRadiusFactor (ring);
}

juce::Point<float> RingView::stepPoint (int ring, int step) const
{
    ring = juce::jlimit (0, 3, ring);
    const float raw = rawValue (smithParamId (ring, "steg"));
    const long steps = std::isfinite (raw) ? std::max (1L, std::lround (raw)) : 1L;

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

    return 0.1f * outerRadius() > best ? ring : -1;
}

float RingView::turnFraction (juce::Point<float> p) const
{
    const double dx = (double) p.x - getWidth() * 0.5;
    const double dy = (double) p.y - getHeight() * 0.5;
    const double turns = (std::atan2 (dy, dx) + juce::MathConstants<double>::halfPi) / juce::MathConstants<double>::twoPi;
    const auto fraction = (float) (turns - std::floor (turns));
    // A hair below a whole turn rounds up to 1 as a float.
    return fraction < 1.0f ? fraction : 0.0f;
}

RingView::Pattern RingView::ringPattern (const ParamSnapshot& snap, int32_t smith, double ppq, bool doubleSpeed) noexcept
{
    Pattern pattern;
    smith = std::clamp (smith, 0, numSmiths - 1);
    const auto& settings = snap.smiths[(size_t) smith];
    const int32_t steps = std::clamp (settings.steg, 1, maxSteps);
    pattern.steps = steps;

    // A hair past the published position, so a step that begins exactly there shows as current.
    const auto where = locateStep (snap, ppq + 0.0000001, stepBeats (snap, smith, doubleSpeed));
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
        withoutGroup = snap;
        withoutGroup.smiths[(size_t) smith].lag = 0;
        firstTurn = { teamTurn (snap, smith).size, 0 };
    }

    for (int32_t k = 0; k < steps; ++k)
    {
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
        const uint32_t count = processor.engine.hitCount[index].load();
        if (count != lastHitCount[index])
        {
            const auto diff = std::clamp (static_cast<int32_t> (count - lastHitCount[index]), 1, 4);
            lastHitCount[index] = count;
            flash[index] = 1.0f;
            throwSparks (i, diff * 4 + 5);
        }
        flash[index] = std::max (0.0f, flash[index] - flashFallPerSecond * dt);
    }

    advanceSparks (sparks, dt);
    repaint();
}

void RingView::throwSparks (int smith, int count)
{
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
    const int ring = hitTestRing (e.position);
    drag = {};
    drag.ring = ring;
    if (ring < 0)
        return;

    const float rotation = rawValue (smithParamId (ring, "vrid"));
    drag.rotation = std::isfinite (rotation) ? (int) std::lround (rotation) : 0;
    drag.turn = turnFraction (e.position);

    if (selected != ring)
    {
        selected = ring;
        repaint();
    }
    if (onSelect)
        onSelect (ring);
}

void RingView::mouseDrag (const juce::MouseEvent&) {}

void RingView::mouseUp (const juce::MouseEvent&)
{
    drag.ring = -1;
}

// Swallowed, so the wheel over the rings never scrolls an ancestor.
void RingView::mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) {}

void RingView::paint (juce::Graphics& g)
{
    auto& engine = processor.engine;
    const double position = engine.position.load();
    ParamSnapshot snap;
    processor.makeSnapshot (snap);
    const bool doubleSpeed = engine.doubleSpeed.load();

    std::array<Pattern, numSmiths> patterns;
    for (int i = 0; i < numSmiths; ++i)
    {
        patterns[(size_t) i] = ringPattern (snap, i, position, doubleSpeed);
        currentStep[(size_t) i] = patterns[(size_t) i].current;
    }

    const float cx = (float) getWidth() * 0.5f;
    const float cy = (float) getHeight() * 0.5f;
    const float radius = outerRadius();

    // Too small a view has no room for rings; the rest still shows.
    if (radius > 0.0f)
    {
        const float glod = rawValue ("glod");
        juce::ColourGradient glow (heatColour (glod * 0.5f + 0.35f).withAlpha (glod * 0.14f + 0.16f), cx, cy,
                                   palette::background.withAlpha (0.0f), cx + 1.1f * radius, cy, true);
        g.setGradientFill (glow);
        g.fillEllipse (juce::Rectangle<float> (2.3f * radius, 2.3f * radius).withCentre ({ cx, cy }));

        for (int i = 0; i < numSmiths; ++i)
            paintRing (g, snap, i, patterns[(size_t) i]);
    }

    for (const auto& s : sparks)
    {
        const float u = s.age / s.life;
        g.setColour (heatColour (std::clamp (1.0f - u, 0.0f, 1.0f)).withAlpha (1.0f - u));
        fillDisc (g, { s.x, s.y }, (1.0f - 0.6f * u) * 2.6f);
    }

    paintCentre (g, snap, position);

    if (! engine.playing.load())
    {
        const int strip = std::min (getHeight(), 16);
        g.setColour (palette::dimText);
        g.setFont (plainFont (10.5f));
        g.drawText (tr (utf8 ("Starta transporten så börjar smederna slå")),
                    juce::Rectangle<float> (0.0f, (float) (getHeight() - strip), (float) getWidth(), (float) strip),
                    juce::Justification::centred, true);
    }
}

void RingView::paintRing (juce::Graphics& g, const ParamSnapshot& snap, int ring, const Pattern& pattern) const
{
    const auto index = (size_t) ring;
    const bool on = snap.smiths[index].on;
    const float f = flash[index];
    const bool isSelected = ring == selected;
    const float r = ringRadius (ring);
    const juce::Point<float> centre ((float) getWidth() * 0.5f, (float) getHeight() * 0.5f);

    auto outline = isSelected ? palette::controlOutline.brighter (0.35f) : palette::controlOutline;
    g.setColour (outline.withAlpha (on ? 1.0f : 0.5f));
    drawCircle (g, centre, 2.0f * r, isSelected ? 1.6f : 1.0f);

    const auto colour = smithColour (ring);

    juce::Path polygon;
    int corners = 0;
    for (int k = 0; k < pattern.steps; ++k)
    {
        if (! pattern.strikes[(size_t) k])
            continue;
        const auto point = stepPoint (ring, k);
        if (corners++ == 0)
            polygon.startNewSubPath (point);
        else
            polygon.lineTo (point);
    }
    if (corners >= 3)
    {
        polygon.closeSubPath();
        g.setColour (colour.withAlpha (f * 0.12f + (on ? 0.06f : 0.02f)));
        g.fillPath (polygon);
    }
    if (corners >= 2)
    {
        g.setColour (colour.withAlpha (on ? f * 0.4f + 0.45f : 0.15f));
        g.strokePath (polygon, juce::PathStrokeType (f * 1.2f + 1.2f, juce::PathStrokeType::mitered,
                                                     juce::PathStrokeType::butt));
    }

    for (int k = 0; k < pattern.steps; ++k)
    {
        const auto point = stepPoint (ring, k);
        const bool current = on && k == pattern.current;

        if (pattern.isHit[(size_t) k])
        {
            const float size = current ? 9.0f + 5.0f * f : 9.0f;
            if (on && pattern.strikes[(size_t) k] && current)
            {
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

void RingView::paintCentre (juce::Graphics& g, const ParamSnapshot& snap, double position) const
{
    auto& engine = processor.engine;
    const float cx = (float) getWidth() * 0.5f;
    const float cy = (float) getHeight() * 0.5f;

    g.setColour (palette::background.withAlpha (0.8f));
    g.fillRoundedRectangle (cx - 69.0f, cy - 42.0f, 138.0f, 84.0f, 8.0f);

    // Root and scale names are shown as they are in both languages.
    const auto& roots = rootNames();
    const auto& scales = scaleNames();
    const int32_t transposition = engine.transposition.load();
    const auto root = roots[(int) floorMod ((int64_t) snap.grund + 12 + transposition, 12)];
    const auto scale = scales[juce::jlimit (0, scales.size() - 1, (int) snap.skala)].substring (0, 6).toUpperCase();
    g.setColour (palette::text);
    g.setFont (boldFont (30.0f).withHorizontalScale (0.9f));
    g.drawText (root + " " + scale, juce::Rectangle<float> (cx - 75.0f, cy - 46.0f, 150.0f, 52.0f),
                juce::Justification::centredBottom, true);

    g.setFont (boldFont (10.5f));
    const double tempo = engine.tempo.load();
    if (std::isfinite (tempo))
    {
        g.setColour (palette::dimText);
        g.drawText (juce::String ((juce::int64) std::llround (std::clamp (tempo, -1.0e9, 1.0e9))) + " BPM",
                    juce::Rectangle<float> (cx - 75.0f, cy + 6.0f, 150.0f, 14.0f), juce::Justification::centred, true);
    }

    const int32_t bars = snap.ettanBars;
    if (bars > 0)
    {
        // Whole bars in a double: exact far beyond any song, and defined for any position.
        const double bar = std::isfinite (position) ? std::floor (position * 0.25 + 0.000000001) : 0.0;
        double inPeriod = std::fmod (bar, (double) bars);
        if (inPeriod < 0.0)
            inPeriod += bars;
        const int32_t left = bars - (int32_t) inPeriod;

        const auto area = juce::Rectangle<float> (cx - 75.0f, cy + 22.0f, 150.0f, 14.0f);
        if (left == 1)
        {
            g.setColour (palette::accent);
            g.drawText (tr ("ETTAN NU"), area, juce::Justification::centred, true);
        }
        else
        {
            g.setColour (palette::dimText);
            g.drawText (tr ("ETTAN OM ") + juce::String (left), area, juce::Justification::centred, true);
        }
    }

    const auto word = badgeWord (engine.gestureNote.load(), snap.harda);
    if (word.isNotEmpty())
    {
        const auto badge = juce::Rectangle<float> (cx - 46.0f, cy - 65.0f, 92.0f, 18.0f);
        g.setColour (palette::accent);
        g.fillRoundedRectangle (badge, 4.0f);
        g.setColour (palette::background);
        g.setFont (boldFont (11.0f));
        g.drawText (tr (word), badge, juce::Justification::centred, true);
    }
}
