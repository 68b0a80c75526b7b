/*
 * Turns anchors, pivot, size and offset into a rectangle inside a parent's rectangle.
 */
#include "engine/ui/UiRect.h"

#include "engine/core/Fields.h"

namespace engine {

// Left 10 and right 30 in a parent 200 wide give size -40 and offset -10: width 160, centred on
// 90, so it runs from 10 to 170.
UiRect& UiRect::Stretch(Vec4 insets) {
    anchorMin = Vec2(0.0f);
    anchorMax = Vec2(1.0f);
    pivot = Vec2(0.5f);
    size = Vec2(-(insets.x + insets.z), -(insets.y + insets.w));
    offset = Vec2((insets.x - insets.z) * 0.5f, (insets.y - insets.w) * 0.5f);
    return *this;
}

UiRect& UiRect::Place(Vec2 anchor, Vec2 elementSize, Vec2 elementOffset) {
    anchorMin = anchor;
    anchorMax = anchor;
    pivot = anchor;
    size = elementSize;
    offset = elementOffset;
    return *this;
}

UiBox UiRect::Compute(const UiBox& parent) const {
    const Vec2 lo = parent.min + anchorMin * parent.size;
    const Vec2 hi = parent.min + anchorMax * parent.size;
    const Vec2 span = hi - lo;
    // A size more negative than the span gives an empty box, not an inverted one.
    const Vec2 elementSize = glm::max(span + size, Vec2(0.0f));
    const Vec2 pivotPoint = lo + span * pivot + offset;
    return {pivotPoint - elementSize * pivot, elementSize};
}

void UiRect::DeclareFields(FieldBuilder<UiRect>& fields) {
    fields.Add("anchorMin", &UiRect::anchorMin)
        .Add("anchorMax", &UiRect::anchorMax)
        .Add("pivot", &UiRect::pivot)
        .Add("size", &UiRect::size)
        .Add("offset", &UiRect::offset);
}

}  // namespace engine
