/*
 * Checks the text table that pairs each Swedish key with its English text. Every entry must be
 * valid UTF-8, non-empty and listed once, and no English text may also appear as a key.
 */
#include "editor/texts/TextTable.h"

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

#include <cstring>
#include <set>
#include <string>

namespace
{
//==============================================================================
TEST (TextTable, KeysAreUniqueNonEmptyValidUtf8)
{
    std::set<std::string> keys;

    for (const auto& pair : textPairs())
    {
        const std::string key (pair.swedish);
        // The length is passed explicitly, so the check covers every byte of the key.
        EXPECT_TRUE (juce::CharPointer_UTF8::isValidString (pair.swedish, (int) key.size())) << key;
        EXPECT_TRUE (juce::CharPointer_UTF8::isValidString (pair.english, (int) std::strlen (pair.english))) << key;
        EXPECT_FALSE (key.empty());
        EXPECT_NE (std::string (pair.english), std::string()) << key;
        EXPECT_TRUE (keys.insert (key).second) << "listed twice: " << key;
    }

    // With every insert unique, the set size matching numTextPairs confirms that the table's
    // declared count fits its contents.
    EXPECT_EQ (keys.size(), (size_t) numTextPairs);
}

TEST (TextTable, NoEnglishTextIsAlsoAKey)
{
    // The label inside a combo box is translated a second time; it must stay put.
    std::set<std::string> keys;

    for (const auto& pair : textPairs())
        keys.insert (pair.swedish);

    for (const auto& pair : textPairs())
        EXPECT_EQ (keys.count (pair.english), 0u) << pair.english;
}
} // namespace
