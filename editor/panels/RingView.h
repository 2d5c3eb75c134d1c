#pragma once

#include "editor/panels/RefreshRecord.h"
#include "editor/panels/Spark.h"
#include "engine/BraxelProcessor.h"
#include "engine/params/ParamSnapshot.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

// The animated forge: one ring per smith (ring 0, the outermost, is smith 1),
// each showing the steps the sequencer plays at the current song position, and
// a flash with a burst of sparks whenever the engine counts a strike. It only
// reads the parameters and the engine's published values; the owner calls
// tick() from its timer.
class RingView : public juce::Component,
                 public juce::SettableTooltipClient
{
public:
    static constexpr int maxSteps = 16;
    static constexpr size_t maxSparks = 400;

    // What one ring shows at one song position.
    struct Pattern
    {
        int32_t steps = 1;       // shown steps, 1..16
        int32_t current = 0;     // step under the playhead, 0..steps-1
        std::array<bool, maxSteps> isHit {};
        std::array<bool, maxSteps> strikes {}; // a hit that survives its group turn and the chaos drop
    };

    explicit RingView (BraxelProcessor& processorToShow);
    ~RingView() override;

    // Everything a paint draws that can change while the view stands still:
    // two equal frames paint the same pixels.
    struct Frame
    {
        std::array<Pattern, 4> patterns {};
        std::array<bool, 4> on {};
        std::array<float, 4> flash {};
        int32_t selected = 0;
        float glod = 0.0f;
        juce::String label;
        juce::String tempo;
        int32_t countdown = 0; // bars left to the next "ettan"; 0 when it is off
        juce::String badge;
        bool playing = false;
        bool sparks = false;

        bool operator== (const Frame& other) const noexcept;
        bool operator!= (const Frame& other) const noexcept { return ! (*this == other); }
    };

    // Advances the flashes and sparks by dt seconds and throws sparks for new
    // strikes; repaints while the transport plays or sparks fly, and otherwise
    // only when the frame differs from what the last tick asked for, or a paint
    // since then drew another one.
    void tick (float dt);

    // Whether the picture changes on every tick: the transport plays, sparks
    // fly or a ring still flashes.
    bool isAnimating() const noexcept;

    // How many times paint() has run; a view that stands still stops counting.
    int64_t getPaintCount() const noexcept { return paintCount; }

    // What the last tick asked to repaint: the whole view, or nothing.
    const juce::RectangleList<int>& getRequestedRepaints() const noexcept { return requested; }

    // The ring within a tenth of the outer radius of p, or -1.
    int hitTestRing (juce::Point<float> p) const;

    // Where step k of ring i sits: step 0 at 12 o'clock, clockwise.
    juce::Point<float> stepPoint (int ring, int step) const;

    float outerRadius() const;

    // Angle of p around the centre as a fraction of a turn in [0, 1): 0 at
    // 12 o'clock, growing clockwise.
    float turnFraction (juce::Point<float> p) const;

    // The ring of a smith as the sequencer plays it at song position ppq.
    static Pattern ringPattern (const ParamSnapshot& snap, int32_t smith, double ppq, bool doubleSpeed) noexcept;

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;
    void paint (juce::Graphics& g) override;

    float getFlash (int smith) const { return flash[(size_t) juce::jlimit (0, 3, smith)]; }
    int32_t getCurrentStep (int smith) const { return currentStep[(size_t) juce::jlimit (0, 3, smith)]; }
    uint32_t getLastHitCount (int smith) const { return lastHitCount[(size_t) juce::jlimit (0, 3, smith)]; }
    const std::vector<Spark>& getSparks() const noexcept { return sparks; }

    // What the last press found: the ring (-1 for none) and, for a ring, its
    // rotation, steps and the pointer's turn fraction. A drag turns the ring
    // from these, by how far the pointer has gone round since the press.
    struct DragRecord
    {
        int ring = -1;
        int rotation = 0;
        int steps = 1;
        float turn = 0.0f;
        double turned = 0.0;  // whole turns of the pointer since the press, unwrapped
        float lastTurn = 0.0f;
        bool inGesture = false;
    };
    const DragRecord& getDragRecord() const noexcept { return drag; }

    std::function<void (int)> onSelect;
    int32_t selected = 0;

    // The label of the centre plate ("C MOLL") and the horizontal scale that
    // fits it on the plate: the usual 0.9 where it fits, narrower (never below
    // 0.7) where it would not.
    static float labelScale (const juce::String& label);

    // One wheel notch as JUCE reports it.
    static constexpr float wheelNotch = 50.0f / 256.0f;

private:
    Frame makeFrame (const ParamSnapshot& snap, double position) const;
    void requestRepaints();
    ParamSnapshot takeSnapshot() const;
    float ringRadius (int ring) const;
    juce::Point<float> pointOnRing (int ring, int step, int steps) const;
    void throwSparks (int smith, int count);
    void turnRing (juce::Point<float> pointer);
    void endTurn();

    void paintGlow (juce::Graphics& g, float glod) const;
    void paintRing (juce::Graphics& g, int ring, const Frame& frame) const;
    void paintRingCircle (juce::Graphics& g, int ring, const Frame& frame) const;
    void paintRingPolygon (juce::Graphics& g, int ring, const Frame& frame) const;
    void paintStepMarks (juce::Graphics& g, int ring, const Frame& frame) const;
    void paintSparks (juce::Graphics& g) const;
    void paintCentre (juce::Graphics& g, const Frame& frame) const;
    void paintStartLine (juce::Graphics& g) const;

    BraxelProcessor& processor;
    std::array<uint32_t, numSmiths> lastHitCount {};
    std::array<int32_t, numSmiths> currentStep {};
    std::array<float, numSmiths> flash {};
    std::vector<Spark> sparks;
    DragRecord drag;
    float wheelTravel = 0.0f;
    RefreshRecord<Frame> record;
    juce::RectangleList<int> requested;
    int64_t paintCount = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RingView)
};
