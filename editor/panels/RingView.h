#pragma once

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

    // Advances the flashes and sparks by dt seconds, throws sparks for new
    // strikes and repaints.
    void tick (float dt);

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
    // rotation and the pointer's turn fraction. Kept for turning a ring by dragging.
    struct DragRecord
    {
        int ring = -1;
        int rotation = 0;
        float turn = 0.0f;
    };
    const DragRecord& getDragRecord() const noexcept { return drag; }

    std::function<void (int)> onSelect;
    int32_t selected = 0;

private:
    float rawValue (const juce::String& id) const;
    float ringRadius (int ring) const;
    void throwSparks (int smith, int count);
    void paintRing (juce::Graphics& g, const ParamSnapshot& snap, int ring, const Pattern& pattern) const;
    void paintCentre (juce::Graphics& g, const ParamSnapshot& snap, double position) const;

    BraxelProcessor& processor;
    std::array<uint32_t, numSmiths> lastHitCount {};
    std::array<int32_t, numSmiths> currentStep {};
    std::array<float, numSmiths> flash {};
    std::vector<Spark> sparks;
    DragRecord drag;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RingView)
};
