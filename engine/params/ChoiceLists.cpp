#include "engine/params/ChoiceLists.h"

namespace
{
// Literals are UTF-8; a plain const char* would be read as Latin-1 and garble Å, Ä and Ö.
juce::StringArray utf8List (std::initializer_list<const char*> items)
{
    juce::StringArray list;
    for (auto* item : items)
        list.add (juce::String::fromUTF8 (item));
    return list;
}
} // namespace

const juce::StringArray& materialNames()
{
    static const auto list = utf8List ({ "ST\xc3\x85L", "GJUTJ\xc3\x84RN", "PL\xc3\x85T", "R\xc3\x96R", "KEDJA", "ACKORD" });
    return list;
}

const juce::StringArray& hammerNames()
{
    static const auto list = utf8List ({ "H\xc3\x85RD", "MJUK", "GNISTA", "B\xc3\x84LG" });
    return list;
}

const juce::StringArray& rateNames()
{
    static const auto list = utf8List ({ "1/8", "1/16", "1/16T", "1/32" });
    return list;
}

const juce::StringArray& teamNames()
{
    static const auto list = utf8List ({ "ENSAM", "LAG A", "LAG B" });
    return list;
}

const juce::StringArray& scaleNames()
{
    static const auto list = utf8List ({ "Moll", "Frygisk", "Dorisk", "Moll penta", "Harmonisk moll",
                                         "Kvinter", "Oktaver", "Dur", "Kromatisk" });
    return list;
}

const juce::StringArray& rootNames()
{
    static const auto list = utf8List ({ "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B" });
    return list;
}

const juce::StringArray& chordNames()
{
    static const auto list = utf8List ({ "Moll7", "Moll9", "Dubstab", "Kvart", "Sus", "Kvint", "Dur7", "Moll11" });
    return list;
}

const juce::StringArray& ettanNames()
{
    static const auto list = utf8List ({ "ETTAN AV", "varje takt", "var 2:a takt", "var 4:e takt", "var 8:e takt" });
    return list;
}

const juce::StringArray& keyModeNames()
{
    static const auto list = utf8List ({ "TRANSPONERA", "SPELA", "AV" });
    return list;
}

const juce::StringArray& echoTimeNames()
{
    static const auto list = utf8List ({ "1/8", "1/8 punkt", "1/4", "1/4 punkt", "3/16" });
    return list;
}
