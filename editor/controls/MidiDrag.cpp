#include "editor/controls/MidiDrag.h"

#include "editor/look/Fonts.h"
#include "editor/look/Palette.h"
#include "editor/texts/Texts.h"
#include "engine/Utf8.h"

namespace
{
juce::String dragLabel()
{
    return utf8 ("DRA MIDI ↓");
}

juce::String dragTooltip()
{
    return tr (utf8 ("Dra in ringarnas mönster (4 takter MIDI, ett spår per smed) "
                     "i Bitwig och spela dem med vilken synt som helst"));
}
} // namespace

MidiDrag::MidiDrag (BraxelProcessor& processorToExport)
    : processor (processorToExport)
{
    setMouseCursor (juce::MouseCursor::DraggingHandCursor);
    setTooltip (dragTooltip());
}

MidiDrag::~MidiDrag() = default;

void MidiDrag::mouseEnter (const juce::MouseEvent&)
{
    repaint();
}

void MidiDrag::mouseExit (const juce::MouseEvent&)
{
    repaint();
}

void MidiDrag::mouseDrag (const juce::MouseEvent& e)
{
    // One drag per pull: later moves of the same pull must not write the file again.
    if (dragging)
        return;
    if (e.getDistanceFromDragStart() < dragThreshold)
        return;

    dragging = true;
    juce::File folderTried;
    const auto file = processor.exportMidiFile (&folderTried);
    // A failed export gives a file that is not there; dragging its name would
    // hand the receiver nothing to copy, so the user is told instead.
    if (! file.existsAsFile())
    {
        showFailure (folderTried);
        return;
    }
    // Written: whatever the last pull reported is over.
    if (showingFailure)
        hideFailureText();
    setTooltip (dragTooltip());

    // The drag can outlive this component (the panel is rebuilt when the
    // language changes), so the callback must not hold a bare pointer.
    startExternalDrag (juce::StringArray (file.getFullPathName()), false,
                       [safeThis = juce::Component::SafePointer<MidiDrag> (this)]
                       {
                           if (safeThis != nullptr)
                               safeThis->dragging = false;
                       });
}

void MidiDrag::mouseUp (const juce::MouseEvent&)
{
    // Also covers a drag whose completion is never reported.
    dragging = false;
}

void MidiDrag::showFailure (const juce::File& folderTried)
{
    // The tooltip keeps the reason after the face has gone back to its
    // label: a tooltip only shows once the pointer rests, by which time the
    // text may be gone. The next pull that writes the file puts it back.
    auto tip = tr (utf8 ("MIDI-filen kunde inte skrivas i mappen"));
    if (folderTried != juce::File())
        tip << " " << folderTried.getFullPathName();
    setTooltip (tip);
    showingFailure = true;
    failureTimer.startTimer (failureShownMs);
    repaint();
}

void MidiDrag::hideFailureText()
{
    failureTimer.stopTimer();
    showingFailure = false;
    repaint();
}

juce::String MidiDrag::faceText() const
{
    return tr (showingFailure ? utf8 ("EJ SPARAD") : dragLabel());
}

void MidiDrag::startExternalDrag (const juce::StringArray& paths, bool canMoveFiles, std::function<void()> onEnd)
{
    if (juce::DragAndDropContainer::findParentDragContainerFor (this) == nullptr || getPeer() == nullptr)
        return;
    juce::DragAndDropContainer::performExternalDragDropOfFiles (paths, canMoveFiles, this, std::move (onEnd));
}

void MidiDrag::paint (juce::Graphics& g)
{
    paintLook (g, isMouseOver (false));
}

void MidiDrag::paintLook (juce::Graphics& g, bool hovered)
{
    const juce::Rectangle<float> r (0.5f, 0.5f,
                                    (float) juce::jmax (getWidth() - 1, 0),
                                    (float) juce::jmax (getHeight() - 1, 0));

    g.setColour (hovered ? palette::control.brighter (0.08f) : palette::control);
    g.fillRoundedRectangle (r, 4.0f);

    g.setColour (hovered ? palette::accent : palette::controlOutline);
    g.drawRoundedRectangle (r, 4.0f, 1.0f);

    g.setColour (showingFailure ? palette::accent : palette::text);
    g.setFont (boldFont (12.0f));
    g.drawText (faceText(), r, juce::Justification::centred, true);
}
