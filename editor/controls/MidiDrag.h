#pragma once

#include "engine/BraxelProcessor.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// The header's drag handle: a short pull writes the current patterns as a MIDI
// file and hands it to the operating system's file drag, so it can be dropped
// into another program or a folder.
class MidiDrag : public juce::Component,
                 public juce::SettableTooltipClient
{
public:
    explicit MidiDrag (BraxelProcessor& processorToExport);
    ~MidiDrag() override;

    void mouseEnter (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;

    // True from the start of a drag until it ends or the button is released.
    bool isDragging() const noexcept { return dragging; }

    // True while the face says that the last pull could not write the file.
    bool isShowingFailure() const noexcept { return showingFailure; }

    // The text on the face: the label, or the failure text for a while after
    // a pull whose file could not be written.
    juce::String faceText() const;

    // Pull distance, in whole pixels, before a drag starts.
    static constexpr int dragThreshold = 4;

    // How long the face shows the failure text.
    static constexpr int failureShownMs = 2000;

protected:
    // Hands the files to the native drag. Without an enclosing drag container
    // or a native window (a component not on screen) there is nothing to drag
    // from, and nothing happens.
    virtual void startExternalDrag (const juce::StringArray& paths, bool canMoveFiles, std::function<void()> onEnd);

    void paintLook (juce::Graphics& g, bool hovered);

private:
    void showFailure (const juce::File& folderTried);
    void hideFailureText();

    BraxelProcessor& processor;
    bool dragging = false;
    bool showingFailure = false;
    juce::TimedCallback failureTimer { [this] { hideFailureText(); } };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MidiDrag)
};
