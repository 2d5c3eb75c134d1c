#include "editor/panels/AboutOverlay.h"

#include "editor/look/Fonts.h"
#include "editor/look/Palette.h"
#include "editor/texts/Texts.h"
#include "engine/Utf8.h"

namespace
{
constexpr int columnInset = 44;
constexpr int columnWidth = 592;
constexpr int storyTop = 170;
constexpr int storyMaxHeight = 322;

// The story's runs. The plain ones are keys of the text table, so their
// wording (spaces and line breaks included) must match it exactly; the club's
// name and the product name are never translated.
constexpr const char* storyOpening =
    "Ljudet kommer från ett gammalt båtvarv vid kusten, där vi fick låna verkstaden av ";
constexpr const char* storyClub = "Båtklubben Kölsvinet";
constexpr const char* storyMiddle =
    ".\n\n"
    "Mellan skroven stod en riktig ässja, ett städ och hyllor fulla av kedjor, rör och gammal "
    "plåt. Vi spelade in varje bit, slag för slag, tills hela varvet lät som ett slagverk.\n\n"
    "Sedan stämde vi metallen, lät den ringa ut i långa rader och byggde allt annat runt klangen.\n\n";
constexpr const char* storyProduct = "BRAXEL";
// The leading space is not part of the table's key; tr() keeps it.
constexpr const char* storyClosing =
    " är smedjan i TRUMSALONGEN-familjen: fyra smeder som slår skeva euklidiska mönster "
    "på glödande metall, aldrig riktigt i takt men alltid på ettan.";

} // namespace

AboutOverlay::AboutOverlay (const juce::String& titleText, const juce::String& subtitleText)
    : title (titleText), subtitle (subtitleText)
{
}

AboutOverlay::~AboutOverlay() = default;

void AboutOverlay::mouseDown (const juce::MouseEvent&)
{
    setVisible (false);
}

juce::AttributedString AboutOverlay::makeStory()
{
    juce::AttributedString story;
    story.setLineSpacing (5.0f);
    story.setJustification (juce::Justification::left);
    story.setWordWrap (juce::AttributedString::byWord);

    const auto plain = plainFont (14.5f);
    const auto bold = boldFont (14.5f);
    appendSegment (story, storyOpening, false, plain, bold);
    appendSegment (story, storyClub, true, plain, bold);
    appendSegment (story, storyMiddle, false, plain, bold);
    appendSegment (story, storyProduct, true, plain, bold);
    appendSegment (story, storyClosing, false, plain, bold);
    return story;
}

void AboutOverlay::appendSegment (juce::AttributedString& story, const char* utf8Text, bool bold,
                                  const juce::Font& plain, const juce::Font& boldStory)
{
    story.append (tr (utf8 (utf8Text)),
                  bold ? boldStory : plain,
                  bold ? palette::accent : palette::text);
}

void AboutOverlay::colourRunsByFont (juce::TextLayout& layout)
{
    // JUCE's layout looks the story's colour ranges up by glyph, not by
    // character, so after a ligature (the "fi" of "fick") every colour lands
    // a character late. Fonts are placed by character, and a run is bold
    // exactly where it is accented, so each laid-out run takes its colour
    // from its own font.
    for (int l = 0; l < layout.getNumLines(); ++l)
        for (auto* run : layout.getLine (l).runs)
            run->colour = run->font.isBold() ? palette::accent : palette::text;
}

void AboutOverlay::paint (juce::Graphics& g)
{
    g.fillAll (palette::background.withAlpha (0.9f));

    // Integer division truncates toward zero, also when the panel is smaller than the card.
    const int cx = (getWidth() - cardWidth) / 2;
    const int cy = (getHeight() - cardHeight) / 2;
    const auto fx = (float) cx;
    const auto fy = (float) cy;

    g.setColour (palette::panel);
    g.fillRoundedRectangle (fx, fy, (float) cardWidth, (float) cardHeight, 8.0f);
    g.setColour (palette::accent);
    g.drawRoundedRectangle (fx + 0.5f, fy + 0.5f, (float) cardWidth - 1.0f, (float) cardHeight - 1.0f, 8.0f, 1.2f);

    {
        // The clip is a plain rectangle, so the stripes square off the card's top corners.
        juce::Graphics::ScopedSaveState saved (g);
        g.reduceClipRegion (cx + 1, cy, cardWidth - 2, 10);
        g.setColour (palette::accent);
        for (int x = cx - 19; x < cx + cardWidth - 1; x += 20)
        {
            const auto sx = (float) x;
            juce::Path stripe;
            stripe.startNewSubPath (sx, fy + 10.0f);
            stripe.lineTo (sx + 10.0f, fy);
            stripe.lineTo (sx + 20.0f, fy);
            stripe.lineTo (sx + 10.0f, fy + 10.0f);
            stripe.closeSubPath();
            g.fillPath (stripe);
        }
    }

    const int x0 = cx + columnInset;

    g.setColour (palette::accent);
    g.setFont (juce::Font (juce::FontOptions (juce::String(), "Bold", 46.0f).withHorizontalScale (0.8f)));
    g.drawText (tr ("TRUMSALONGEN"), x0, cy + 38, columnWidth, 48, juce::Justification::centredLeft, true);

    g.setColour (palette::dimText);
    g.setFont (plainFont (10.5f));
    g.drawText (tr ("QUINDELVAR AUDIO"), x0, cy + 86, columnWidth, 16, juce::Justification::centredLeft, true);

    g.setColour (palette::text);
    g.setFont (boldFont (24.0f));
    g.drawText (tr (utf8 ("Byggt i ett båtvarv.")), x0, cy + 128, columnWidth, 30,
                juce::Justification::centredLeft, true);

    juce::TextLayout layout;
    layout.createLayout (makeStory(), (float) columnWidth, 10000000.0f);
    colourRunsByFont (layout);
    const int storyHeight = juce::jmin ((int) layout.getHeight() + 4, storyMaxHeight);
    layout.draw (g, juce::Rectangle<int> (x0, cy + storyTop, columnWidth, storyHeight).toFloat());

    const juce::Rectangle<int> footer (x0, cy + 480, columnWidth, 18);
    g.setColour (palette::dimText);
    g.setFont (plainFont (10.5f));
    g.drawText (title + tr (utf8 ("  ·  ")) + subtitle, footer, juce::Justification::centredLeft, true);
    g.drawText (tr (utf8 ("Klicka för att stänga")), footer, juce::Justification::centredRight, true);
}
