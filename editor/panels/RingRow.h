#pragma once

#include "editor/panels/RefreshRecord.h"
#include "engine/params/ParamSnapshot.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>
#include <functional>
#include <memory>

class BraxelProcessor;

// One smith's strip under the rings: its on/off toggle, its anvil and hammer,
// the hits, steps and rate its ring really plays, and the last note it struck.
class RingRow : public juce::Component
{
public:
    // The smith must be 0..3: painting indexes the snapshot and the engine's last notes with it.
    RingRow (BraxelProcessor& processorToUse, int32_t smith);
    ~RingRow() override;

    void mouseDown (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;
    void resized() override;

    // Repaints the whole row when what it would show differs from what the
    // last refresh asked for, or when a paint since then drew something else.
    void refresh();

    // "hits/steps  rate" as the ring plays it, with the global "hammare" applied.
    static juce::String patternText (const ParamSnapshot& snap, int32_t smith);
    // A MIDI note as root name and octave (60 is "C3"); "-" for a smith that has not struck.
    static juce::String noteText (int32_t midiNote);

    // Called with the smith when the row's surface or its toggle is clicked, and
    // when the toggle flips with its parameter (a preset, the host).
    std::function<void (int)> onSelect;
    bool selected = false;

    juce::TextButton smithButton;
    juce::ComboBox materialBox;
    juce::ComboBox hammerBox;
    juce::Rectangle<float> patternArea;

private:
    // The changing part of the picture: read-out, last note, on-state and selection.
    struct Picture
    {
        juce::String pattern;
        int32_t note = 0;
        bool on = false;
        bool selected = false;

        bool operator== (const Picture& other) const
        {
            return pattern == other.pattern && note == other.note && on == other.on && selected == other.selected;
        }
    };
    Picture current() const;

    BraxelProcessor& processor;
    const int32_t index;
    RefreshRecord<Picture> record;

    // Declared after the controls they bind, so they are destroyed first.
    std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment> onAttachment;
    std::unique_ptr<juce::AudioProcessorValueTreeState::ComboBoxAttachment> materialAttachment;
    std::unique_ptr<juce::AudioProcessorValueTreeState::ComboBoxAttachment> hammerAttachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RingRow)
};
