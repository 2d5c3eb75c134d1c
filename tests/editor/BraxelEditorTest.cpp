/*
 * Runs the plugin editor under GoogleTest: each test builds a BraxelEditor on the fixture's
 * processor and checks its fixed 1180×800 shell, where its language comes from at start, and what
 * a language toggle does. A toggle is checked in two steps. The flag and the stored setting change
 * at once, while the content is replaced only after runPendingMessages drains the posted rebuild.
 * The fixture's home and language members are declared before the processor, so C++ builds them
 * first and destroys them last.
 */
#include "support/EditorTestSupport.h"
#include "editor/BraxelEditor.h"
#include "editor/look/Palette.h"
#include "editor/texts/Texts.h"
#include "engine/BraxelProcessor.h"

#include <gtest/gtest.h>

using namespace editortest;

#include <optional>

namespace
{
// Literals holding Swedish letters are read explicitly as UTF-8, so they compare correctly against
// the translated texts.
juce::String utf8 (const char* text)
{
    return juce::String::fromUTF8 (text);
}
} // namespace

// Every test runs with HOME (and XDG_CONFIG_HOME) pointing at a fresh
// folder, so the settings file lives there and the user's own is untouched.
class BraxelEditorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // An ASSERT failing in SetUp makes GoogleTest skip the test body, so no test runs while
        // the settings could reach the user's real folder.
        ASSERT_TRUE (ScopedHome::settingsFile().isAChildOf (home.path()))
            << "the settings file must follow HOME: " << ScopedHome::settingsFile().getFullPathName();
    }

    // What every set text of the content should read in the current language.
    static void expectContentIn (BraxelEditor& editor, bool english)
    {
        // The flag alone is not enough: the texts are only meaningful once the language is loaded.
        // An ASSERT here returns from this helper only, skipping the text checks.
        ASSERT_EQ (englishFlag() && languageLoaded, english);
        auto& c = *editor.content;
        // tr of the Swedish key gives the expected text in whichever language is current, so these
        // checks hold for both languages.
        EXPECT_EQ (c.hardaButton.getButtonText(), tr (utf8 ("HÄRDA")));
        EXPECT_EQ (c.presetBox.getTextWhenNothingSelected(), tr (utf8 ("Eget läge")));
        EXPECT_EQ (c.keysBox.getItemText (0), tr ("TRANSPONERA"));
        EXPECT_EQ (c.ettanBox.getTooltip(), tr (utf8 ("Var N:e takt samlas alla ringar och slingor på ettan. "
                                                       "Hur skevt det än går landar det där")));
        // The tr checks would also pass if nothing were translated; this one proves English really
        // changes the visible text.
        EXPECT_EQ (c.hardaButton.getButtonText() != utf8 ("HÄRDA"), english);
    }

    static void expectShellLayout (BraxelEditor& editor)
    {
        EXPECT_EQ (editor.getWidth(), 1180);
        EXPECT_EQ (editor.getHeight(), 800);
        ASSERT_NE (editor.content, nullptr);
        EXPECT_EQ (editor.content->getBounds(), juce::Rectangle<int> (0, 0, 1180, 800));
        EXPECT_EQ (editor.languageButton.getBounds(), juce::Rectangle<int> (263, 14, 38, 14));
        // The button lies in front of the content, so a press reaches it.
        EXPECT_EQ (editor.getChildren().getLast(), &editor.languageButton);
        // The content sits directly behind the button, as the second-to-last child.
        EXPECT_EQ (editor.getIndexOfChildComponent (editor.content.get()), editor.getNumChildComponents() - 2);
    }

    ScopedHome home;
    ScopedLanguage language;
    BraxelProcessor processor;
};

TEST_F (BraxelEditorTest, OpensAtItsFixedSizeWithTheButtonInFront)
{
    BraxelEditor editor (processor);
    expectShellLayout (editor);
    EXPECT_FALSE (editor.isResizable());
    EXPECT_EQ (editor.languageButton.activeColour, palette::accent);
    EXPECT_TRUE (languageLoaded);
    // The content draws with a LookAndFeel_V4-derived look, the same object the editor itself
    // uses.
    EXPECT_NE (dynamic_cast<juce::LookAndFeel_V4*> (&editor.content->getLookAndFeel()), nullptr);
    EXPECT_EQ (&editor.content->getLookAndFeel(), &editor.getLookAndFeel());
}

TEST_F (BraxelEditorTest, TheProcessorHandsOutThisEditor)
{
    EXPECT_TRUE (processor.hasEditor());
    // createEditor hands back an owned raw pointer; the unique_ptr deletes it at the end of the
    // test.
    std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditor());
    ASSERT_NE (dynamic_cast<BraxelEditor*> (editor.get()), nullptr);
    EXPECT_EQ (editor->getWidth(), 1180);
    EXPECT_EQ (editor->getHeight(), 800);
}

struct StoredCase
{
    const char* name;
    // No value means no settings file is written before the editor opens.
    std::optional<const char*> stored;
    std::optional<bool> english; // none: the system's language decides
};

class BraxelEditorLanguage : public BraxelEditorTest,
                             public ::testing::WithParamInterface<StoredCase>
{
};

TEST_P (BraxelEditorLanguage, ComesFromTheSettingsFileOrTheSystem)
{
    const auto& c = GetParam();
    if (c.stored)
        ScopedHome::storeLanguage (*c.stored);

    // Whatever the previous language, the editor settles it afresh.
    englishFlag() = ! c.english.value_or (! isSwedishLocale());
    // Cleared so that the check below proves the constructor itself loads the language.
    languageLoaded = false;

    BraxelEditor editor (processor);
    EXPECT_TRUE (languageLoaded);
    EXPECT_EQ (englishFlag(), c.english.value_or (! isSwedishLocale()));
    expectContentIn (editor, englishFlag());

    // Reading alone never creates the file.
    if (! c.stored)
    {
        EXPECT_FALSE (ScopedHome::settingsFile().exists());
    }
}

// A stored "EN" and "deutsch" both give Swedish, so only the exact lower-case "en" selects
// English.
INSTANTIATE_TEST_SUITE_P (Stored, BraxelEditorLanguage,
                          ::testing::Values (StoredCase { "en", "en", true },
                                             StoredCase { "sv", "sv", false },
                                             StoredCase { "upperCaseEN", "EN", false },
                                             StoredCase { "other", "deutsch", false },
                                             StoredCase { "empty", "", std::nullopt },
                                             StoredCase { "noFile", std::nullopt, std::nullopt }),
                          [] (const auto& testCase) { return std::string (testCase.param.name); });

TEST_F (BraxelEditorTest, AClickStoresTheLanguageAndRebuildsTheContentLater)
{
    ScopedHome::storeLanguage ("sv");
    BraxelEditor editor (processor);
    ASSERT_FALSE (englishFlag());

    for (const bool english : { true, false })
    {
        // The name and the selected smith mark the old content. An empty name and selectedSmith 0
        // afterwards show that a fresh content replaced it. The loop runs sv→en, then en→sv.
        editor.content->setName ("before the click");
        editor.content->selectSmith (3);

        editor.languageButton.triggerClick();
        runPendingMessages();

        EXPECT_EQ (englishFlag(), english);
        EXPECT_EQ (ScopedHome::storedLanguage(), english ? "en" : "sv");
        EXPECT_EQ (editor.content->getName(), "") << "the content was built anew";
        EXPECT_EQ (editor.content->selectedSmith, 0);
        expectShellLayout (editor);
        expectContentIn (editor, english);
    }
}

TEST_F (BraxelEditorTest, TheOldContentStaysUntilThePostedRebuildRuns)
{
    ScopedHome::storeLanguage ("sv");
    BraxelEditor editor (processor);
    editor.content->setName ("old");

    editor.toggleLanguage();
    EXPECT_TRUE (englishFlag());
    EXPECT_EQ (ScopedHome::storedLanguage(), "en");
    // Until the message queue is drained, the old content stays in place.
    EXPECT_EQ (editor.content->getName(), "old");

    runPendingMessages();
    EXPECT_EQ (editor.content->getName(), "");
}

TEST_F (BraxelEditorTest, TwoQuickClicksEndInTheFinalLanguage)
{
    ScopedHome::storeLanguage ("sv");
    BraxelEditor editor (processor);

    // Two toggles before any drain: the pending rebuilds must leave the layout and texts of the
    // final language, Swedish.
    editor.toggleLanguage();
    editor.toggleLanguage();
    runPendingMessages();

    EXPECT_FALSE (englishFlag());
    EXPECT_EQ (ScopedHome::storedLanguage(), "sv");
    expectShellLayout (editor);
    expectContentIn (editor, false);
}

TEST_F (BraxelEditorTest, ClosingBeforeTheRebuildIsHarmless)
{
    ScopedHome::storeLanguage ("en");
    auto editor = std::make_unique<BraxelEditor> (processor);
    ASSERT_TRUE (englishFlag());

    editor->toggleLanguage();
    // The editor is destroyed while its rebuild is still posted. Draining afterwards must not
    // touch it, and the stored choice still holds.
    editor.reset();
    runPendingMessages();

    EXPECT_FALSE (englishFlag());
    EXPECT_EQ (ScopedHome::storedLanguage(), "sv");

    // The next editor starts in the stored language.
    englishFlag() = true;
    BraxelEditor next (processor);
    EXPECT_FALSE (englishFlag());
}

TEST_F (BraxelEditorTest, ALanguageStoredInTheOldPlaceIsNotLost)
{
    for (const bool english : { true, false })
    {
        // Each round starts with no new settings file, so only the old file holds a language.
        settingsFile().deleteFile();
        {
            juce::PropertiesFile::Options options;
            juce::PropertiesFile old (oldSettingsFile(), settingsOptions (options));
            old.setValue ("sprak", english ? "en" : "sv");
            ASSERT_TRUE (old.saveIfNeeded());
        }
        englishFlag() = ! english;
        BraxelEditor editor (processor);
        EXPECT_EQ (englishFlag(), english);
        EXPECT_EQ (ScopedHome::storedLanguage(), english ? "en" : "sv") << "carried over into the new file";

        editor.toggleLanguage();
        runPendingMessages();
        EXPECT_EQ (ScopedHome::storedLanguage(), english ? "sv" : "en");
        // Migration only reads the old file: it keeps its original value after the toggle.
        EXPECT_EQ (ScopedHome::languageIn (oldSettingsFile()), english ? "en" : "sv") << "the old file is not written";
    }
}

TEST_F (BraxelEditorTest, AnUnwritableSettingsFolderStillSwitchesForThisRun)
{
    // A plain file where the settings folder should be: nothing can be written.
    const auto folder = ScopedHome::settingsFile().getParentDirectory();
    // The settings folder is replaced by a plain file, so no settings can be written under it.
    folder.deleteRecursively();
    ASSERT_TRUE (folder.getParentDirectory().createDirectory());
    ASSERT_TRUE (folder.replaceWithText ("in the way"));

    BraxelEditor editor (processor);
    const bool wasEnglish = englishFlag();
    editor.toggleLanguage();
    runPendingMessages();
    // The switch still takes effect in memory even though saving cannot succeed.
    EXPECT_EQ (englishFlag(), ! wasEnglish);
    EXPECT_TRUE (folder.existsAsFile());
    expectContentIn (editor, ! wasEnglish);
}

TEST_F (BraxelEditorTest, PaintsWholeWithoutFailing)
{
    BraxelEditor editor (processor);
    // A cleared image of the editor's full size; paintEntireComponent draws the editor and all its
    // children into it.
    juce::Image image (juce::Image::RGB, 1180, 800, true, juce::SoftwareImageType());
    juce::Graphics g (image);
    editor.paintEntireComponent (g, true);
    // The pixel at the left edge, halfway down, should show the palette's background colour.
    EXPECT_EQ (image.getPixelAt (8, 400), palette::background);
}
