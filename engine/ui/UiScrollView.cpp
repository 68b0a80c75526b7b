/*
 * Holds a scroll position and the bounds it may move in. Settle, called at layout, records the
 * window, the content's extent and the largest offset; wheel, drag and focus requests then end in
 * ScrollTo, which clamps to those bounds. Before the first layout the bounds are zero, so no
 * request moves anything. A drag goes through WantsDrag, BeginDrag and DragTo in that order.
 */
#include "engine/ui/UiScrollView.h"

#include <algorithm>

#include "engine/core/Fields.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiList.h"

namespace engine {
namespace {

// Sizes in canvas units: no window is wider than a few screens.
constexpr Bounds kCanvasUnits{0.0, 1e5};

}  // namespace

// a is the box gathered so far: while it is still zero at the origin, b is returned alone, so the
// origin is not drawn into the union.
UiBox UnionOf(const UiBox& a, const UiBox& b) {
    if (a.size == Vec2(0.0f) && a.min == Vec2(0.0f)) return b;
    const Vec2 low = glm::min(a.min, b.min);
    return {low, glm::max(a.Max(), b.Max()) - low};
}

Vec2 UiScrollView::Clamped(Vec2 offset) const {
    return glm::clamp(offset, Vec2(0.0f), maxOffset_);
}

void UiScrollView::ScrollTo(Vec2 offset) {
    offset_ = Clamped(offset);
}

void UiScrollView::Wheel(Vec2 notches) {
    // Away from the player (+y) shows what lies above: the offset goes down. A pad of its own
    // or a tilted wheel (x) moves sideways where that scrolls.
    ScrollBy(Vec2(horizontal ? notches.x : 0.0f, vertical ? -notches.y : 0.0f) * wheelStep);
}

void UiScrollView::ShowRect(const UiBox& rect) {
    Vec2 wanted = offset_;
    for (int axis = 0; axis < 2; ++axis) {
        if (!(axis == 0 ? horizontal : vertical)) continue;
        const float low = window_.min[axis] + focusMargin;
        const float high = window_.Max()[axis] - focusMargin;
        // With a window from 0 to 400 and a margin of 12, low is 12 and high 388. A rect starting
        // at -20 lowers the offset by 32; one ending at 430 raises it by 42. A rect too long for
        // the span aligns its near edge with low, whichever side it is on.
        if (rect.min[axis] < low || rect.size[axis] > high - low) {
            wanted[axis] -= low - rect.min[axis];
        } else if (rect.Max()[axis] > high) {
            wanted[axis] += rect.Max()[axis] - high;
        }
    }
    ScrollTo(wanted);
}

bool UiScrollView::WantsDrag(Vec2 from, Vec2 to, float dpInUnits) const {
    if (!CanScroll()) return false;
    const Vec2 moved = (to - from) * Vec2(horizontal ? 1.0f : 0.0f, vertical ? 1.0f : 0.0f);
    return glm::length(moved) > dragSlop * dpInUnits;
}

void UiScrollView::BeginDrag(Vec2 point) {
    // From where the drag was recognised, so the content does not jump by the slop.
    dragging_ = true;
    dragFrom_ = point;
    dragOffset_ = offset_;
}

void UiScrollView::DragTo(Vec2 point) {
    if (!dragging_) return;
    const Vec2 moved = (point - dragFrom_) * Vec2(horizontal ? 1.0f : 0.0f, vertical ? 1.0f : 0.0f);
    // Measured from the drag's start, not from the last move, so rounding and clamping do not add
    // up.
    ScrollTo(dragOffset_ - moved);
}

Vec2 UiScrollView::Settle(const UiBox& window, const UiBox& children, Vec2 used) {
    window_ = window;
    // The far side's padding of a list that lays the rows out belongs to the content.
    Vec2 padding(0.0f);
    if (const auto* list = Owner().GetComponent<UiList>(); list != nullptr && list->IsActiveAndEnabled())
        padding = Vec2(list->padding.z, list->padding.w);
    // The children were laid out shifted back by used, so adding it makes the extent independent
    // of the scroll position. Children ending at 700, used 200 and a window starting at 100 give
    // 800.
    const Vec2 reach =
        children.size == Vec2(0.0f) ? Vec2(0.0f) : children.Max() + used - window.min + padding;
    // Never smaller than the window, so the largest offset cannot be negative.
    content_ = glm::max(reach, window.size);
    maxOffset_ =
        Vec2(horizontal ? content_.x - window.size.x : 0.0f, vertical ? content_.y - window.size.y : 0.0f);
    offset_ = Clamped(offset_);
    return offset_;
}

void UiScrollView::AppendBar(UiDrawList& list, const UiBox& windowOnScreen, float scale) const {
    if (barWidth <= 0.0f || maxOffset_.y <= 0.0f || content_.y <= 0.0f) return;
    const UiBox track{{windowOnScreen.Max().x + barGap * scale, windowOnScreen.min.y},
                      {barWidth * scale, windowOnScreen.size.y}};
    // A 400 window on 800 of content gets a thumb half the track long; the minimum keeps it
    // visible on very long content.
    const float length = std::max(track.size.y * window_.size.y / content_.y, barWidth * 4.0f * scale);
    const float travel = track.size.y - length;
    const UiBox thumb{{track.min.x, track.min.y + travel * offset_.y / maxOffset_.y}, {track.size.x, length}};
    const UiBox uv{{0.0f, 0.0f}, {1.0f, 1.0f}};
    list.AddQuad(nullptr, track, uv, trackColor);
    list.AddQuad(nullptr, thumb, uv, barColor);
}

void UiScrollView::DeclareFields(FieldBuilder<UiScrollView>& fields) {
    fields.Add("vertical", &UiScrollView::vertical)
        .Add("horizontal", &UiScrollView::horizontal)
        .Add("dragSlop", &UiScrollView::dragSlop, kCanvasUnits)
        .Add("wheelStep", &UiScrollView::wheelStep, kCanvasUnits)
        .Add("focusMargin", &UiScrollView::focusMargin, kCanvasUnits)
        .Add("barWidth", &UiScrollView::barWidth, kCanvasUnits)
        .Add("barGap", &UiScrollView::barGap, kAnyNumber)
        .Add("barColor", &UiScrollView::barColor)
        .Add("trackColor", &UiScrollView::trackColor);
}

}  // namespace engine
