#pragma once
#include <optional>

#include "engine/Component.h"
#include "ui/Gui.h"

// Makes its object's UiRect a view onto a taller list: the children are laid
// out in a content rectangle as wide as the view and `contentHeight` layout
// units tall, shifted up by the scroll offset and clipped to the view. The
// mouse wheel or a drag that starts inside the view scrolls it.
class UiScrollView : public Component {
public:
    float contentHeight = 0;  // layout units
    float scroll = 0;         // layout units from the top, 0..MaxScroll()

    // The children's parent rectangle for a view at `view`, at `scale`.
    GuiRect ContentRect(const GuiRect& view, float scale) const;
    // How far the content can move, for a view `viewHeight` units tall.
    float MaxScroll(float viewHeight) const;
    void ScrollBy(float units, float viewHeight);

    void OnGUI() override;

private:
    bool dragging_ = false;
};

// The view rectangle that clips a UI component's object: the intersection of
// its scroll views' rectangles; none when no scroll view holds it, an empty
// rectangle when it is scrolled out of sight.
std::optional<GuiRect> UiClipRect(const Component& c);
// `a` cut to `b`; zero-sized when they do not meet.
GuiRect Intersect(const GuiRect& a, const GuiRect& b);

// Clips the background draw list to a component's scroll views while alive.
// `hidden()`: the rectangle lies wholly outside them.
class ScopedUiClip {
public:
    ScopedUiClip(const Component& c, const GuiRect& rect);
    ~ScopedUiClip();
    ScopedUiClip(const ScopedUiClip&) = delete;
    ScopedUiClip& operator=(const ScopedUiClip&) = delete;
    bool hidden() const { return hidden_; }
    // The visible part of the rectangle.
    const GuiRect& visible() const { return visible_; }

private:
    bool pushed_ = false;
    bool hidden_ = false;
    GuiRect visible_;
};
