#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The about card: a veil over the whole panel with a centred card telling
// where the forge comes from. Its owner shows it; any click on it hides it.
class AboutOverlay : public juce::Component
{
public:
    // The title is shown as given, the subtitle comes translated.
    AboutOverlay (const juce::String& titleText, const juce::String& subtitleText);
    ~AboutOverlay() override;

    void mouseDown (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;

    // The story in its five runs, plain and bold in turn, each through tr();
    // built afresh for every paint, so it follows the current language.
    static juce::AttributedString makeStory();

    // Appends tr() of the UTF-8 text: bold in the accent colour, else plain in the text colour.
    static void appendSegment (juce::AttributedString& story, const char* utf8Text, bool bold,
                               const juce::Font& plainFont, const juce::Font& boldFont);

    // Gives every laid-out run of the story the colour of its style.
    static void colourRunsByFont (juce::TextLayout& layout);

    static constexpr int cardWidth = 680;
    static constexpr int cardHeight = 520;

private:
    juce::String title;
    juce::String subtitle;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AboutOverlay)
};
