#include "editor/controls/MidiDrag.h"

#include "editor/look/Palette.h"
#include "editor/texts/Texts.h"

namespace
{
juce::String dragLabel()
{
    return juce::String::fromUTF8 ("DRA MIDI \xe2\x86\x93");
}
} // namespace

MidiDrag::MidiDrag (BraxelProcessor& processorToExport)
    : processor (processorToExport)
{
    setMouseCursor (juce::MouseCursor::DraggingHandCursor);
    setTooltip (tr (juce::String::fromUTF8 ("Dra in ringarnas m\xc3\xb6nster (4 takter MIDI, ett sp\xc3\xa5r per smed) "
                                            "i Bitwig och spela dem med vilken synt som helst")));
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
    const auto file = processor.exportMidiFile();
    // A failed export gives a file that is not there; dragging its name would
    // hand the receiver nothing to copy.
    if (! file.existsAsFile())
        return;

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

    g.setColour (palette::text);
    g.setFont (juce::Font (juce::FontOptions (juce::String(), 12.0f, juce::Font::bold)));
    g.drawText (tr (dragLabel()), r, juce::Justification::centred, true);
}
