/*
 * Provides the item lists of the choice parameters. Each function builds its list from UTF-8
 * literals through `utf8List` on its first call, keeps it in a function-local static, and returns
 * a reference to it from then on. The language initialises such a static once, even when first
 * calls overlap. Because an item's position is the parameter's raw value, inserting or reordering
 * items changes what stored values mean.
 */
#include "engine/params/ChoiceLists.h"

#include "engine/Utf8.h"

const juce::StringArray& materialNames()
{
    // Six items, raw values 0 to 5.
    static const auto list = utf8List ({ "STÅL", "GJUTJÄRN", "PLÅT", "RÖR", "KEDJA", "ACKORD" });
    return list;
}

const juce::StringArray& hammerNames()
{
    static const auto list = utf8List ({ "HÅRD", "MJUK", "GNISTA", "BÄLG" });
    return list;
}

const juce::StringArray& rateNames()
{
    // Four rates, raw values 0 to 3.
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
    // Nine scales, raw values 0 to 8.
    static const auto list = utf8List ({ "Moll", "Frygisk", "Dorisk", "Moll penta", "Harmonisk moll",
                                         "Kvinter", "Oktaver", "Dur", "Kromatisk" });
    return list;
}

const juce::StringArray& rootNames()
{
    // Twelve roots from C; raw value 9 is A.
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
    // Five items, raw values 0 to 4.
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
    // Five echo times, raw values 0 to 4.
    static const auto list = utf8List ({ "1/8", "1/8 punkt", "1/4", "1/4 punkt", "3/16" });
    return list;
}
