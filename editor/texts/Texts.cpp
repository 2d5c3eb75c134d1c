#include "editor/texts/Texts.h"

#include "editor/texts/TextTable.h"
#include "editor/texts/UserLocale.h"
#include "engine/Utf8.h"

#include <string_view>
#include <unordered_map>

bool languageLoaded = false;

namespace
{
// Keys are views of the table's own literals, so a lookup needs no copy of
// the text: juce::String already holds its characters as UTF-8.
using TranslationMap = std::unordered_map<std::string_view, juce::String>;

TranslationMap buildTranslationMap()
{
    TranslationMap map;
    map.reserve (textPairs().size());

    // try_emplace never replaces: a key listed twice keeps its first text.
    for (const auto& pair : textPairs())
        map.try_emplace (pair.swedish, utf8 (pair.english));

    return map;
}

const juce::String* findEnglish (const juce::String& swedish)
{
    static const auto map = buildTranslationMap();

    const auto found = map.find (std::string_view (swedish.toRawUTF8(), swedish.getNumBytesAsUTF8()));
    return found != map.end() ? &found->second : nullptr;
}

// Until an editor has settled the language everything stays Swedish.
bool showsEnglish()
{
    return languageLoaded && englishFlag();
}


void translateComboBox (juce::ComboBox& box)
{
    for (int index = 0; index < box.getNumItems(); ++index)
        box.changeItemText (box.getItemId (index), tr (box.getItemText (index)));

    box.setTextWhenNothingSelected (tr (box.getTextWhenNothingSelected()));
    box.setTextWhenNoChoicesAvailable (tr (box.getTextWhenNoChoicesAvailable()));

    // The items already read in English, so this finds the same item again
    // and keeps it selected without telling any attachment.
    box.setText (tr (box.getText()), juce::dontSendNotification);
}
} // namespace

bool isSwedishLocale()
{
    return isSwedishLanguage (queryLocaleLanguages());
}

bool& englishFlag()
{
    static bool flag = ! isSwedishLocale();
    return flag;
}

juce::String tr (const juce::String& swedish)
{
    // Painting calls this many times a second: in Swedish, return before any lookup.
    if (! showsEnglish() || swedish.isEmpty())
        return swedish;

    if (const auto* english = findEnglish (swedish))
        return *english;

    // A key padded with whitespace ("SMED ") keeps its padding around the English.
    const auto core = swedish.trim();

    if (core.isEmpty() || core == swedish)
        return swedish;

    const auto* english = findEnglish (core);

    if (english == nullptr)
        return swedish;

    const auto lead = swedish.indexOf (core);
    return swedish.substring (0, lead) + *english + swedish.substring (lead + core.length());
}

void translateTree (juce::Component* root)
{
    if (root == nullptr || ! showsEnglish())
        return;

    // Independent tests: a button is also a tooltip client and gets both.
    if (auto* button = dynamic_cast<juce::Button*> (root))
        button->setButtonText (tr (button->getButtonText()));

    if (auto* label = dynamic_cast<juce::Label*> (root))
        label->setText (tr (label->getText()), juce::dontSendNotification);

    if (auto* box = dynamic_cast<juce::ComboBox*> (root))
        translateComboBox (*box);

    if (auto* client = dynamic_cast<juce::SettableTooltipClient*> (root))
        client->setTooltip (tr (client->getTooltip()));

    for (auto* child : root->getChildren())
        translateTree (child);
}

const juce::StringArray& anvilDescriptions()
{
    static const auto list = utf8List ({
        "Klar klocka. Lång klang, glittrande toppar",
        "Mörkt och tungt. Ett städ som klonkar",
        "Skramlig plåt. Täta, ostämda toner, nästan gong",
        "Stämt rör. Ren grundton, bra till bas",
        "Sträng av stål. Knäpp som en stålsträng",
        "Ett helt ackord i städet. Varje slag blir en dub-stab",
    });
    return list;
}

const juce::StringArray& hammerDescriptions()
{
    static const auto list = utf8List ({
        "Stålhammare: hårt, ljust anslag",
        "Klubba: mjukt, runt anslag",
        "Gnistburst: brusigt och krispigt, väcker allt",
        "Blåsbälg: toner som andas och står kvar",
    });
    return list;
}

juce::PropertiesFile::Options& settingsOptions (juce::PropertiesFile::Options& options)
{
    options.applicationName = "TRUMSALONGEN";
    options.filenameSuffix = ".settings";
    options.folderName = "Quindelvar";
    options.osxLibrarySubFolder = "Application Support";
    options.commonToAllUsers = false;
    options.ignoreCaseOfKeyNames = false;
    options.doNotSave = false;
    options.millisecondsBeforeSaving = 3000;
    options.storageFormat = juce::PropertiesFile::storeAsXML;
    options.processLock = nullptr;
    return options;
}
