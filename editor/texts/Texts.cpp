#include "editor/texts/Texts.h"

#include "editor/texts/TextTable.h"
#include "editor/texts/UserLocale.h"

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
        map.try_emplace (pair.swedish, juce::String::fromUTF8 (pair.english));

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

juce::StringArray utf8List (std::initializer_list<const char*> items)
{
    juce::StringArray list;

    for (auto* item : items)
        list.add (juce::String::fromUTF8 (item));

    return list;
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
        "Klar klocka. L\xc3\xa5ng klang, glittrande toppar",
        "M\xc3\xb6rkt och tungt. Ett st\xc3\xa4" "d som klonkar",
        "Skramlig pl\xc3\xa5t. T\xc3\xa4ta, ost\xc3\xa4mda toner, n\xc3\xa4stan gong",
        "St\xc3\xa4mt r\xc3\xb6r. Ren grundton, bra till bas",
        "Str\xc3\xa4ng av st\xc3\xa5l. Kn\xc3\xa4pp som en st\xc3\xa5lstr\xc3\xa4ng",
        "Ett helt ackord i st\xc3\xa4" "det. Varje slag blir en dub-stab",
    });
    return list;
}

const juce::StringArray& hammerDescriptions()
{
    static const auto list = utf8List ({
        "St\xc3\xa5lhammare: h\xc3\xa5rt, ljust anslag",
        "Klubba: mjukt, runt anslag",
        "Gnistburst: brusigt och krispigt, v\xc3\xa4" "cker allt",
        "Bl\xc3\xa5sb\xc3\xa4lg: toner som andas och st\xc3\xa5r kvar",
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
