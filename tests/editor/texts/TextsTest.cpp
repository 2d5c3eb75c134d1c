/*
 * Checks the translation layer. tr swaps a Swedish text for its English pair only once a language
 * is loaded and set to English. translateTree applies tr to the texts, tooltips and combo box
 * items of a whole component tree, and settingsOptions fills the options for the language file.
 * The language lives in process-wide state (languageLoaded and englishFlag), so tests that need a
 * language create a ScopedLanguage or English object for their scope. The lookup cases expect an
 * exact match first, then a match on the trimmed text with the surrounding whitespace put back.
 */
#include "editor/texts/Texts.h"
#include "editor/texts/TextTable.h"
#include "engine/params/ChoiceLists.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace
{
// Keys and expected texts are raw UTF-8 byte strings, so they are decoded as UTF-8 explicitly.
juce::String utf8 (const char* text)
{
    return juce::String::fromUTF8 (text);
}

// The language is process-wide; every test that sets it puts it back.
class ScopedLanguage
{
public:
    // Saves both flags before overwriting them and restores them in the destructor, so a failing
    // expectation cannot leave a later test in the wrong language.
    ScopedLanguage (bool loaded, bool english)
        : savedLoaded (languageLoaded), savedEnglish (englishFlag())
    {
        languageLoaded = loaded;
        englishFlag() = english;
    }

    ~ScopedLanguage()
    {
        languageLoaded = savedLoaded;
        englishFlag() = savedEnglish;
    }

    // Copies are deleted so that exactly one object restores the saved flags.
    ScopedLanguage (const ScopedLanguage&) = delete;
    ScopedLanguage& operator= (const ScopedLanguage&) = delete;

private:
    bool savedLoaded, savedEnglish;
};

// English needs both flags set: loaded and English.
struct English : ScopedLanguage
{
    English() : ScopedLanguage (true, true) {}
};

TEST (Texts, StoryRunsKeepTheirSpacingInBothLanguages)
{
    // The about card joins the runs with a bold name and product between them.
    const auto& pairs = textPairs();
    // The about card's story runs sit at indexes 1 to 3 of the table, so reordering the table
    // breaks this test.
    const auto& opening = pairs[1];
    const auto& middle = pairs[2];
    const auto& closing = pairs[3];

    for (const auto* text : { opening.swedish, opening.english })
    {
        const auto s = utf8 (text);
        // The opening run must end in exactly one space and start without one, because the bold
        // name follows it directly.
        EXPECT_TRUE (s.endsWith (" ") && ! s.endsWith ("  ") && ! s.startsWithChar (' ')) << text;
        EXPECT_FALSE (s.containsChar ('\n')) << text;
    }

    for (const auto* text : { middle.swedish, middle.english })
    {
        const auto s = utf8 (text);
        // Exactly one blank line before and after: the run starts with ".\n\n" and ends with
        // "\n\n", with no third break at either end.
        EXPECT_TRUE (s.startsWith (".\n\n") && ! s.startsWith (".\n\n\n")) << text;
        EXPECT_TRUE (s.endsWith ("\n\n") && ! s.endsWith ("\n\n\n")) << text;
        // Two paragraphs between the opening and closing breaks.
        EXPECT_EQ (juce::StringArray::fromTokens (s.substring (3).trimEnd(), "\n", {}).size(), 3) << text;
    }

    for (const auto* text : { closing.swedish, closing.english })
        EXPECT_EQ (utf8 (text), utf8 (text).trim()) << text;

    // The card passes the closing run with a space in front, which survives.
    const English english;
    // The padded text is not a key as written, so the trimmed lookup finds it and the leading
    // space is put back around the English.
    EXPECT_EQ (tr (" " + utf8 (closing.swedish)), " " + utf8 (closing.english));
    EXPECT_EQ (tr (utf8 (opening.swedish)), utf8 (opening.english));
    EXPECT_EQ (tr (utf8 (middle.swedish)), utf8 (middle.english));
}

//==============================================================================
TEST (TextsTr, EveryKeyGivesItsEnglishText)
{
    const English english;

    for (const auto& pair : textPairs())
        EXPECT_EQ (tr (utf8 (pair.swedish)), utf8 (pair.english)) << pair.swedish;
}

TEST (TextsTr, SwedishUntilAnEditorHasSettledEnglish)
{
    // Each state has at least one flag false, and all three must leave every key unchanged.
    const struct { bool loaded, english; } states[] { { false, true }, { true, false }, { false, false } };

    for (const auto& state : states)
    {
        const ScopedLanguage language (state.loaded, state.english);

        for (const auto& pair : textPairs())
        {
            const auto swedish = utf8 (pair.swedish);
            EXPECT_EQ (tr (swedish), swedish) << state.loaded << state.english << pair.swedish;
            // Padding must not trigger a translation while the language is Swedish.
            EXPECT_EQ (tr (" " + swedish + " "), " " + swedish + " ");
        }
    }
}

// One parameter row: the input text and the exact bytes tr must return.
struct LookupCase
{
    const char* text; // UTF-8
    const char* expected;
};

class TextsTrInEnglish : public ::testing::TestWithParam<LookupCase> {};

TEST_P (TextsTrInEnglish, LooksUpExactlyThenTrimmed)
{
    const English english;
    const auto& c = GetParam();
    EXPECT_EQ (tr (utf8 (c.text)).toStdString(), std::string (c.expected));
}

// The rows cover exact keys, keys with outside whitespace, keys inside other words, case and
// accent variants, and texts with no pair. Empty and whitespace-only input come back exactly as
// written.
INSTANTIATE_TEST_SUITE_P (
    Cases, TextsTrInEnglish,
    ::testing::Values (
        LookupCase { "ST\xc3\x85L", "STEEL" },
        LookupCase { "Eget l\xc3\xa4ge", "Custom" },
        LookupCase { "DRA MIDI \xe2\x86\x93", "DRAG MIDI \xe2\x86\x93" },
        // Whitespace inside a key is part of it; whitespace around it is kept.
        LookupCase { "C0  SL\xc3\x84" "CK", "C0  QUENCH" },
        LookupCase { "C0 SL\xc3\x84" "CK", "C0 SL\xc3\x84" "CK" },
        LookupCase { "SMED ", "SMITH " },
        LookupCase { "  ST\xc3\x85L ", "  STEEL " },
        LookupCase { "\tKAOS\n", "\tCHAOS\n" },
        LookupCase { " D#0 H\xc3\x84RDNING", " D#0 HARDENING" },
        // A key with other words around it matches nothing.
        LookupCase { "SMED 1", "SMED 1" },
        LookupCase { "ST\xc3\x85L!", "ST\xc3\x85L!" },
        // Case and accents count, byte for byte.
        LookupCase { "st\xc3\xa5l", "st\xc3\xa5l" },
        LookupCase { "STA\xcc\x8aL", "STA\xcc\x8aL" },
        LookupCase { "Moll", "Minor" },
        LookupCase { "MOLL", "MOLL" },
        // No pair: shown as written.
        LookupCase { " \xc2\xb7 ", " \xc2\xb7 " },
        LookupCase { "  \xc2\xb7  ", "  \xc2\xb7  " },
        LookupCase { "1/16", "1/16" },
        LookupCase { "PAN", "PAN" },
        LookupCase { "Kvart", "Kvart" },
        LookupCase { "BRAXEL", "BRAXEL" },
        LookupCase { "", "" },
        LookupCase { "   ", "   " }));

//==============================================================================
// Every item of the engine's choice lists, as the combo boxes show it.
TEST (TextsTr, ChoiceListsReadInEnglish)
{
    const English english;

    // Each engine list is compared item by item, in its own order, against its English form. Items
    // with no pair, such as the root names and "Kvart", come back unchanged.
    const struct
    {
        const juce::StringArray& list;
        std::vector<const char*> expected;
    } cases[] {
        { materialNames(), { "STEEL", "CAST IRON", "SHEET METAL", "PIPE", "CHAIN", "CHORD" } },
        { hammerNames(), { "HARD", "SOFT", "SPARK", "BELLOWS" } },
        { rateNames(), { "1/8", "1/16", "1/16T", "1/32" } },
        { teamNames(), { "ALONE", "TEAM A", "TEAM B" } },
        { scaleNames(), { "Minor", "Phrygian", "Dorian", "Minor penta", "Harmonic minor", "Fifths", "Octaves",
                          "Major", "Chromatic" } },
        { rootNames(), { "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B" } },
        { chordNames(), { "Minor7", "Minor9", "Dub stab", "Kvart", "Sus", "Fifth", "Major7", "Minor11" } },
        { ettanNames(), { "THE ONE OFF", "every bar", "every 2nd bar", "every 4th bar", "every 8th bar" } },
        { keyModeNames(), { "TRANSPOSE", "PLAY", "OFF" } },
        { echoTimeNames(), { "1/8", "1/8 dotted", "1/4", "1/4 dotted", "3/16" } },
    };

    for (const auto& c : cases)
    {
        // The ASSERT stops the case before the loop could index past the expected list.
        ASSERT_EQ ((size_t) c.list.size(), c.expected.size());

        for (int i = 0; i < c.list.size(); ++i)
            EXPECT_EQ (tr (c.list[i]), utf8 (c.expected[(size_t) i])) << c.list[i];
    }
}

TEST (TextsDescriptions, SwedishListsIndexedLikeTheChoices)
{
    // Descriptions are indexed like the choice lists, so a material or hammer index picks its
    // description directly.
    ASSERT_EQ (anvilDescriptions().size(), materialNames().size());
    ASSERT_EQ (hammerDescriptions().size(), hammerNames().size());

    EXPECT_EQ (anvilDescriptions()[5], utf8 ("Ett helt ackord i st\xc3\xa4" "det. Varje slag blir en dub-stab"));
    EXPECT_EQ (hammerDescriptions()[0], utf8 ("St\xc3\xa5lhammare: h\xc3\xa5rt, ljust anslag"));
    // JUCE's StringArray returns an empty string for an index out of range, so -1 and one past the
    // end of the hammer list both give empty text.
    EXPECT_EQ (anvilDescriptions()[-1], juce::String());
    EXPECT_EQ (hammerDescriptions()[4], juce::String());

    const English english;
    const std::vector<const char*> anvils { "Clear bell. Long ring, glittering highs",
                                            "Dark and heavy. An anvil that clonks",
                                            "Rattling sheet metal. Dense, untuned tones, almost a gong",
                                            "Tuned pipe. Clean fundamental, good for bass",
                                            "Steel string. Plucked like a steel string",
                                            "A whole chord in the anvil. Every hit becomes a dub stab" };
    const std::vector<const char*> hammers { "Steel hammer: hard, bright attack", "Mallet: soft, round attack",
                                             "Spark burst: noisy and crisp, wakes everything",
                                             "Bellows: tones that breathe and linger" };

    // Each Swedish description must map to the English line at the same index.
    for (size_t i = 0; i < anvils.size(); ++i)
        EXPECT_EQ (tr (anvilDescriptions()[(int) i]), utf8 (anvils[i])) << i;

    for (size_t i = 0; i < hammers.size(); ++i)
        EXPECT_EQ (tr (hammerDescriptions()[(int) i]), utf8 (hammers[i])) << i;
}

//==============================================================================
// A panel in miniature: the kinds of component the editor builds.
struct SmallTree
{
    // Holds a button, two labels (one nested in a child group), a combo box and a slider, so
    // translateTree has to recurse and handle each kind of component.
    SmallTree()
    {
        root.addAndMakeVisible (button);
        root.addAndMakeVisible (title);
        root.addAndMakeVisible (box);
        root.addAndMakeVisible (group);
        group.addAndMakeVisible (nested);
        group.addAndMakeVisible (slider);

        button.setButtonText (utf8 ("H\xc3\x84RDA"));
        button.setTooltip (utf8 ("Slumpa en helt ny smedja"));
        title.setText ("SMEDJAN", juce::dontSendNotification);
        nested.setText ("SMED ", juce::dontSendNotification);
        slider.setTooltip ("Smedjans rum");

        // Item ids start at 1. The last two items, "1/16" and "Kvart", have no English pair.
        int id = 1;
        for (const auto& name : materialNames())
            box.addItem (name, id++);
        box.addItem ("1/16", id++);
        box.addItem ("Kvart", id++);
        // Selecting without notification keeps changes at zero before any translation runs.
        box.setSelectedId (1, juce::dontSendNotification);
        box.setTextWhenNothingSelected (utf8 ("Eget l\xc3\xa4ge"));
        box.setTextWhenNoChoicesAvailable ("AV");
        box.setTooltip ("Grundton");
        // Counts change notifications, so a translation that reselected the item with a
        // notification would show up in this count.
        box.onChange = [this] { ++changes; };
    }

    juce::Component root, group;
    juce::TextButton button;
    juce::Label title, nested;
    juce::ComboBox box;
    juce::Slider slider;
    int changes = 0;
};

TEST (TextsTranslateTree, TranslatesTextsLabelsItemsAndTooltipsThroughTheWholeTree)
{
    SmallTree tree;
    const English english;
    // The tree is built with Swedish texts, and English is set before it is translated.
    translateTree (&tree.root);

    EXPECT_EQ (tree.button.getButtonText(), "HARDEN");
    EXPECT_EQ (tree.button.getTooltip(), "Randomize a whole new forge");
    EXPECT_EQ (tree.title.getText(), "THE FORGE");
    EXPECT_EQ (tree.nested.getText(), "SMITH ");
    EXPECT_EQ (tree.slider.getTooltip(), "The forge's room");

    const juce::StringArray items { "STEEL", "CAST IRON", "SHEET METAL", "PIPE", "CHAIN", "CHORD", "1/16", "Kvart" };
    ASSERT_EQ (tree.box.getNumItems(), items.size());

    for (int i = 0; i < items.size(); ++i)
    {
        EXPECT_EQ (tree.box.getItemText (i), items[i]);
        EXPECT_EQ (tree.box.getItemId (i), i + 1);
    }

    // The selected id survives the item texts being replaced, the shown text follows the new item
    // text, and no change notification is sent.
    EXPECT_EQ (tree.box.getSelectedId(), 1);
    EXPECT_EQ (tree.box.getText(), "STEEL");
    EXPECT_EQ (tree.box.getTextWhenNothingSelected(), "Custom");
    EXPECT_EQ (tree.box.getTextWhenNoChoicesAvailable(), "OFF");
    EXPECT_EQ (tree.box.getTooltip(), "Root");
    EXPECT_EQ (tree.changes, 0);

    // A second pass over English texts changes nothing.
    translateTree (&tree.root);
    EXPECT_EQ (tree.box.getText(), "STEEL");
    EXPECT_EQ (tree.button.getButtonText(), "HARDEN");
    EXPECT_EQ (tree.changes, 0);
}

TEST (TextsTranslateTree, ComboBoxWithNothingSelectedStaysUnselected)
{
    juce::ComboBox box;
    box.addItem ("KEDJA", 3);
    box.addItem ("Sus", 7);
    box.setTextWhenNothingSelected (utf8 ("Eget l\xc3\xa4ge"));
    int changes = 0;
    box.onChange = [&] { ++changes; };

    const English english;
    translateTree (&box);

    // Translating the items must not select one: the id stays 0 and the shown text stays empty.
    EXPECT_EQ (box.getSelectedId(), 0);
    EXPECT_EQ (box.getText(), juce::String());
    EXPECT_EQ (box.getItemText (0), "CHAIN");
    // "Sus" has no pair and stays as it is.
    EXPECT_EQ (box.getItemText (1), "Sus");
    EXPECT_EQ (box.getTextWhenNothingSelected(), "Custom");
    EXPECT_EQ (changes, 0);
}

TEST (TextsTranslateTree, LeavesEverythingWhileSwedish)
{
    for (const bool loaded : { false, true })
    {
        SmallTree tree;
        // One state is loaded but Swedish, the other is English but not loaded; neither may touch
        // the tree.
        const ScopedLanguage language (loaded, ! loaded);
        translateTree (&tree.root);

        EXPECT_EQ (tree.button.getButtonText(), utf8 ("H\xc3\x84RDA"));
        EXPECT_EQ (tree.title.getText(), "SMEDJAN");
        EXPECT_EQ (tree.box.getItemText (0), utf8 ("ST\xc3\x85L"));
        EXPECT_EQ (tree.box.getText(), utf8 ("ST\xc3\x85L"));
        EXPECT_EQ (tree.box.getTooltip(), "Grundton");
        EXPECT_EQ (tree.slider.getTooltip(), "Smedjans rum");
    }
}

TEST (TextsTranslateTree, NullRootIsIgnored)
{
    const English english;
    // A null root must simply return.
    translateTree (nullptr);
}

//==============================================================================
TEST (TextsSettingsOptions, FillsTheLanguageFileOptions)
{
    // Every field is first given a non-default value, so the checks show that settingsOptions
    // overwrites each one rather than leaving it.
    juce::PropertiesFile::Options options;
    options.applicationName = "other";
    options.commonToAllUsers = true;
    options.ignoreCaseOfKeyNames = true;
    options.doNotSave = true;
    options.storageFormat = juce::PropertiesFile::storeAsBinary;
    juce::InterProcessLock lock ("texts-test");
    options.processLock = &lock;

    auto& filled = settingsOptions (options);

    // The same options object comes back, which lets callers pass the result straight to a
    // PropertiesFile constructor, as the settings file test's writeLanguage does.
    EXPECT_EQ (&filled, &options);
    EXPECT_EQ (options.applicationName, "TRUMSALONGEN");
    EXPECT_EQ (options.filenameSuffix, ".settings");
    EXPECT_EQ (options.folderName, "Quindelvar");
    EXPECT_EQ (options.osxLibrarySubFolder, "Application Support");
    EXPECT_FALSE (options.commonToAllUsers);
    EXPECT_FALSE (options.ignoreCaseOfKeyNames);
    EXPECT_FALSE (options.doNotSave);
    EXPECT_EQ (options.millisecondsBeforeSaving, 3000);
    EXPECT_EQ (options.storageFormat, juce::PropertiesFile::storeAsXML);
    // The lock set above is cleared, so the options no longer point at this local lock.
    EXPECT_EQ (options.processLock, nullptr);

    // The default file name joins applicationName and filenameSuffix, inside a folder named by
    // folderName.
    const auto file = options.getDefaultFile();
    EXPECT_EQ (file.getFileName(), "TRUMSALONGEN.settings");
    EXPECT_EQ (file.getParentDirectory().getFileName(), "Quindelvar");
}

TEST (TextsSettingsOptions, StoresTheLanguageAsXmlUnderACaseSensitiveKey)
{
    juce::PropertiesFile::Options options;
    settingsOptions (options);
    // A fresh temporary name keeps this run from reading a file left by an earlier one.
    const auto file = juce::File::getSpecialLocation (juce::File::tempDirectory)
                          .getNonexistentChildFile ("sprak-test", ".settings");

    {
        // The inner scope destroys this writer before the file is parsed and read back.
        juce::PropertiesFile settings (file, options);
        settings.setValue ("sprak", "en");
        ASSERT_TRUE (settings.saveIfNeeded());
    }

    // A successful parse shows the file was stored as XML.
    const auto xml = juce::parseXML (file);
    EXPECT_NE (xml, nullptr);

    juce::PropertiesFile settings (file, options);
    EXPECT_EQ (settings.getValue ("sprak"), "en");
    // Keys are case-sensitive, so a differently cased key finds nothing.
    EXPECT_EQ (settings.getValue ("Sprak"), juce::String());
    file.deleteFile();
}
} // namespace
