#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vector.h"
#include "engine/ui/UiBox.h"
#include "engine/ui/UiPointerTarget.h"

namespace engine {

template <class T>
class FieldBuilder;
class UiDrawList;

// A clipping scroll viewport. Its object's rectangle is a window onto its children, the content:
// they are laid out as usual (a UiList on the same object arranges them) and then moved up (or
// left) by Offset(), and whatever of them lies outside the window is neither drawn nor hit by a
// pointer. The content's extent is the box of the children's rectangles from the window's top
// left, plus the far padding of a UiList on the same object; the offset stays within
// [0, extent - window] on the axes that scroll, so a content that fits does not move at all and
// looks as it would without this component.
// Scrolling: a finger or the mouse dragged more than dragSlop along a scrolling axis, from
// anywhere in the window (a row's button too: its press is cancelled, so a tap still presses and
// a drag never does); the mouse wheel over the window; and the keyboard and pad focus, which the
// UI system follows: a focused button that lies (partly) outside the window scrolls into it. A
// thin bar beside the window's far edge shows the position while the content overflows.
// The UI system lays the view out, routes the drags and the wheel, and follows the focus.
class UiScrollView : public ComponentOf<UiScrollView>, public UiPointerTarget {
public:
    bool vertical = true;
    bool horizontal = false;
    float dragSlop = 10.0f;     // dp a pointer moves along a scrolling axis before it scrolls
    float wheelStep = 120.0f;   // canvas units per notch of the wheel
    float focusMargin = 12.0f;  // canvas units kept between a focused element and the window's edge
    float barWidth = 8.0f;      // the position bar, canvas units; 0: none
    float barGap = 12.0f;       // from the window's right edge to the bar, canvas units
    Vec4 barColor{1.0f, 1.0f, 1.0f, 0.6f};
    Vec4 trackColor{1.0f, 1.0f, 1.0f, 0.14f};

    // How far the content is moved up (y) and left (x), canvas units; 0 to MaxOffset().
    Vec2 Offset() const { return offset_; }
    // The largest offset, from the last layout: 0 on an axis whose content fits or that does not scroll.
    Vec2 MaxOffset() const { return maxOffset_; }
    bool CanScroll() const { return maxOffset_.x > 0.0f || maxOffset_.y > 0.0f; }
    // The window and the content's extent from the last layout, canvas units.
    const UiBox& Window() const { return window_; }
    Vec2 ContentSize() const { return content_; }

    // Moves to an offset, kept within the last layout's bounds (the next layout applies it).
    void ScrollTo(Vec2 offset);
    void ScrollBy(Vec2 delta) { ScrollTo(offset_ + delta); }
    // Wheel notches as SDL counts them: +y away from the player shows what lies above.
    void Wheel(Vec2 notches);
    // Scrolls the least that brings rect (canvas units, as laid out now) inside the window with
    // focusMargin to spare; a rect taller than that is aligned with the window's top.
    void ShowRect(const UiBox& rect);

    // Whether a pointer that went down at `from` and is now at `to` (canvas units) is a drag of
    // this view: it moved past dragSlop along a scrolling axis and there is something to scroll.
    bool WantsDrag(Vec2 from, Vec2 to, float dpInUnits) const;
    void BeginDrag(Vec2 point);
    void DragTo(Vec2 point);
    bool IsDragging() const { return dragging_; }
    void EndDrag() { dragging_ = false; }

    // Layout, by the UI system: the window and the children's box (laid out at the offset
    // `used`, canvas units); keeps the offset within the new bounds and returns it.
    Vec2 Settle(const UiBox& window, const UiBox& children, Vec2 used);
    // The position bar, for a window at windowOnScreen (pixels) and scale pixels per canvas unit.
    void AppendBar(UiDrawList& list, const UiBox& windowOnScreen, float scale) const;

    static void DeclareFields(FieldBuilder<UiScrollView>& fields);

protected:
    void OnDisable() override { dragging_ = false; }

private:
    Vec2 Clamped(Vec2 offset) const;

    Vec2 offset_{0.0f};
    Vec2 maxOffset_{0.0f};
    UiBox window_;
    Vec2 content_{0.0f};
    bool dragging_ = false;
    Vec2 dragFrom_{0.0f};
    Vec2 dragOffset_{0.0f};
};

// The smallest box holding both; an empty box (zero size at the origin) holds nothing.
UiBox UnionOf(const UiBox& a, const UiBox& b);

}  // namespace engine
