#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vector.h"
#include "engine/ui/UiBox.h"

namespace engine {

template <class T>
class FieldBuilder;

// The rectangle of a UI element, relative to its parent's (or the canvas's) rectangle, in
// canvas units with y growing downwards. Anchors are fractions of the parent's rectangle
// ((0, 0) its top left, (1, 1) its bottom right); with both anchors at one point the element
// has `size`, otherwise its size is the anchors' span plus `size`. The pivot is the point of
// the element (fractions of its own size) that sits at the anchor point plus `offset`.
class UiRect : public ComponentOf<UiRect> {
public:
    Vec2 anchorMin{0.5f};
    Vec2 anchorMax{0.5f};
    Vec2 pivot{0.5f};
    Vec2 size{100.0f};
    Vec2 offset{0.0f};

    // Fills the parent.
    UiRect& Stretch(Vec4 insets = Vec4(0.0f));  // insets: left, top, right, bottom
    // A fixed-size element placed at one anchor point, with the pivot at the same fractions.
    UiRect& Place(Vec2 anchor, Vec2 elementSize, Vec2 elementOffset = Vec2(0.0f));

    // The rectangle for a parent rectangle.
    UiBox Compute(const UiBox& parent) const;
    // The rectangle in canvas units from the last layout.
    const UiBox& CanvasRect() const { return rect_; }
    void SetCanvasRect(const UiBox& rect) { rect_ = rect; }

    static void DeclareFields(FieldBuilder<UiRect>& fields);

private:
    UiBox rect_;
};

}  // namespace engine
