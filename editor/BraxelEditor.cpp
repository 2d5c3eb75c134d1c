/*
 * Hosts one BraxelContent under the custom look-and-feel and picks the language at start-up, from
 * the stored choice or else from the locale. When the language button flips the language, it
 * rebuilds the content, then raises the button above the new content again.
 */
#include "editor/BraxelEditor.h"

#include "editor/look/Palette.h"
#include "editor/texts/SettingsFile.h"
#include "editor/texts/Texts.h"
#include "engine/BraxelProcessor.h"

BraxelEditor::BraxelEditor (BraxelProcessor& processorToShow)
    : juce::AudioProcessorEditor (processorToShow),
      braxel (processorToShow)
{
    setLookAndFeel (&lookAndFeel);

    const auto stored = readStoredLanguage();
    // With nothing stored, the locale decides: English unless it is Swedish. With a stored value,
    // English only when it is "en".
    englishFlag() = stored.isEmpty() ? ! isSwedishLocale() : stored == "en";
    languageLoaded = true;

    rebuildContent();

    languageButton.activeColour = palette::accent;
    languageButton.onClick = [this] { toggleLanguage(); };
    addAndMakeVisible (languageButton);

    setSize (1180, 800);
}

BraxelEditor::~BraxelEditor()
{
    // Cleared before the lookAndFeel member is destroyed, so no component keeps a pointer to it.
    setLookAndFeel (nullptr);
}

void BraxelEditor::rebuildContent()
{
    content.reset();
    content = std::make_unique<BraxelContent> (braxel);
    translateTree (content.get());
    addAndMakeVisible (*content);

    languageButton.toFront (false);
    languageButton.repaint();

    // In the constructor the width is still 0, and the later setSize triggers the layout instead.
    if (getWidth() > 0)
        resized();
}

void BraxelEditor::toggleLanguage()
{
    englishFlag() = ! englishFlag();
    languageLoaded = true;
    writeStoredLanguage (englishFlag() ? "en" : "sv");
    languageButton.repaint();

    // The editor may be closed before the message arrives.
    juce::MessageManager::callAsync ([editor = juce::Component::SafePointer<BraxelEditor> (this)] {
        if (editor != nullptr)
            editor->rebuildContent();
    });
}

void BraxelEditor::resized()
{
    if (content != nullptr)
        content->setBounds (getLocalBounds());

    // The transform is cleared so the fixed bounds are not shifted or scaled by an earlier
    // transform.
    languageButton.setTransform ({});
    languageButton.setBounds (263, 14, 38, 14);
}
