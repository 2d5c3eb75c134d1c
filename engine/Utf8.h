#pragma once

#include <initializer_list>
#include <juce_core/juce_core.h>

// Texts with Å, Ä and Ö are written as plain UTF-8 in the source (the build
// pins the source and execution character sets to UTF-8) and always read
// through juce::CharPointer_UTF8, never as the platform's narrow charset.

inline juce::String utf8 (const char* text)
{
    return text != nullptr ? juce::String (juce::CharPointer_UTF8 (text)) : juce::String();
}

inline juce::StringArray utf8List (std::initializer_list<const char*> items)
{
    juce::StringArray list;
    for (const auto* item : items)
        list.add (utf8 (item));
    return list;
}
