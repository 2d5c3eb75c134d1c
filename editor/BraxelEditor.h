#pragma once

#include "editor/BraxelContent.h"
#include "editor/controls/SprakKnapp.h"
#include "editor/look/TovLnF.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

class BraxelProcessor;

// The processor's editor: a fixed 1180 x 800 shell around one BraxelContent,
// with the language button floating above it. A language switch throws the
// content away and builds it again, since most texts are set only once, when
// the controls are made.
class BraxelEditor : public juce::AudioProcessorEditor,
                     public juce::DragAndDropContainer
{
public:
    explicit BraxelEditor (BraxelProcessor& processorToShow);
    ~BraxelEditor() override;

    void resized() override;

    // Deletes the current content before building its successor, so that two
    // panels never hold attachments to the same parameters at once.
    void rebuildContent();

    // Flips and stores the language, then rebuilds the content on a later
    // message: the click that asks for it comes from inside this editor.
    void toggleLanguage();

private:
    BraxelProcessor& braxel;
    TovLnF lookAndFeel;

public:
    std::unique_ptr<BraxelContent> content;
    sprak::Knapp languageButton;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BraxelEditor)
};
