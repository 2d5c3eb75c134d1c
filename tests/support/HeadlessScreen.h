#pragma once

#include "support/PixelProbe.h"

#include <juce_gui_basics/juce_gui_basics.h>

// A window without a display. JUCE hands it the areas that go dirty, as it
// would a real window, and the test says when they are painted. Its image is
// what a screen would show: only dirty areas are ever painted, all of those
// gathered since the last paint at once, with their list as the clip (holes
// and all) over a cleared background, the way the Linux peer paints.
class HeadlessScreen : public juce::Component
{
public:
    // Shows the content at the screen's top left, at the content's size.
    explicit HeadlessScreen (juce::Component& content)
    {
        setBounds (0, 0, juce::jmax (content.getWidth(), 1), juce::jmax (content.getHeight(), 1));
        content.setTopLeftPosition (0, 0);
        addAndMakeVisible (content);
        setVisible (true);
        addToDesktop (0);
        shown = juce::Image (juce::Image::ARGB, getWidth(), getHeight(), true, juce::SoftwareImageType());
    }

    ~HeadlessScreen() override
    {
        // The content belongs to the test; it only leaves the screen.
        removeAllChildren();
        removeFromDesktop();
        peer = nullptr;
    }

    // What JUCE has asked to repaint since the last paint.
    juce::RectangleList<int> dirtyAreas() const { return peer != nullptr ? peer->dirty : juce::RectangleList<int>(); }

    // Paints the dirty areas, as the window would on its next paint message.
    void paintDirtyAreas()
    {
        if (peer == nullptr)
            return;
        auto areas = peer->dirty;
        peer->dirty.clear();
        areas.clipTo (shown.getBounds());
        if (areas.isEmpty())
            return;

        for (const auto& area : areas)
            shown.clear (area);
        juce::Graphics g (shown);
        g.reduceClipRegion (areas);
        peer->handlePaint (g.getInternalContext());
    }

    // One look of a view's refresh as the window sees it: what went dirty
    // before it (a child that followed its parameter, a tooltip that lifted)
    // is painted first, then the refresh runs, then what it asked for is painted.
    template <typename Refresh>
    void paintAround (Refresh&& refresh)
    {
        paintDirtyAreas();
        refresh();
        paintDirtyAreas();
    }

    // As a window that something else lay over (a tooltip, a moved window) is told.
    void expose (const juce::RectangleList<int>& areas)
    {
        for (const auto& area : areas)
            repaint (area);
    }

    const juce::Image& image() const { return shown; }

    // Pixels of the screen more than one step off what a full paint would show now.
    int pixelsOffTheFreshPicture() { return differingPixels (shown, freshImage(), shown.getBounds(), 1); }

    // The picture as a full paint of everything would show it now.
    juce::Image freshImage()
    {
        juce::Image image (juce::Image::ARGB, getWidth(), getHeight(), true, juce::SoftwareImageType());
        juce::Graphics g (image);
        paintEntireComponent (g, true);
        return image;
    }

protected:
    juce::ComponentPeer* createNewPeer (int styleFlags, void*) override
    {
        peer = new Peer (*this, styleFlags);
        return peer;
    }

private:
    // Deleted by the component when it leaves the desktop.
    struct Peer : public juce::ComponentPeer
    {
        Peer (juce::Component& owner, int styleWanted)
            : juce::ComponentPeer (owner, styleWanted)
            , bounds (owner.getBounds())
        {}

        void* getNativeHandle() const override { return nullptr; }
        void setVisible (bool) override {}
        void setTitle (const juce::String&) override {}
        void setBounds (const juce::Rectangle<int>& newBounds, bool) override { bounds = newBounds; }
        juce::Rectangle<int> getBounds() const override { return bounds; }
        juce::Point<float> localToGlobal (juce::Point<float> p) override { return p + bounds.getPosition().toFloat(); }
        juce::Point<float> globalToLocal (juce::Point<float> p) override { return p - bounds.getPosition().toFloat(); }
        using juce::ComponentPeer::globalToLocal;
        using juce::ComponentPeer::localToGlobal;
        void setMinimised (bool) override {}
        bool isMinimised() const override { return false; }
        bool isShowing() const override { return true; }
        void setFullScreen (bool) override {}
        bool isFullScreen() const override { return false; }
        void setIcon (const juce::Image&) override {}
        bool contains (juce::Point<int> p, bool) const override { return bounds.withZeroOrigin().contains (p); }
        OptionalBorderSize getFrameSizeIfPresent() const override { return {}; }
        juce::BorderSize<int> getFrameSize() const override { return {}; }
        bool setAlwaysOnTop (bool) override { return true; }
        void toFront (bool) override {}
        void toBehind (juce::ComponentPeer*) override {}
        bool isFocused() const override { return false; }
        void grabFocus() override {}
        void textInputRequired (juce::Point<int>, juce::TextInputTarget&) override {}
        void repaint (const juce::Rectangle<int>& area) override { dirty.add (area); }
        void performAnyPendingRepaintsNow() override {}
        void setAlpha (float) override {}
        juce::StringArray getAvailableRenderingEngines() override { return { "Software Renderer" }; }

        juce::Rectangle<int> bounds;
        juce::RectangleList<int> dirty;
    };

    Peer* peer = nullptr;
    juce::Image shown;
};
