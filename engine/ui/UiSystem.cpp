/*
 * Lays out the canvases, sends pointer events to the elements under them and builds the draw list.
 * A layout flattens the object trees into nodes_, parents before children, which is the drawing
 * order; hit tests read it backwards. The input phase handles the pointers, then the keyboard and
 * pad focus; the render phase lays out again and submits. Whatever scrolls a view sets stale_, and
 * nodes_ must be rebuilt before it is read again. A pressed pointer keeps a capture until its
 * release, which ties its moves to what it went down on.
 */
#include "engine/ui/UiSystem.h"

#include <SDL.h>

#include <algorithm>
#include <iostream>
#include <map>

#include "engine/core/InputTimeline.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/OnScreenStick.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiFocusHighlight.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiList.h"
#include "engine/ui/UiNavigation.h"
#include "engine/ui/UiPointerTarget.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiRenderBridge.h"
#include "engine/ui/UiScrollView.h"
#include "engine/ui/UiText.h"

namespace engine {
namespace {

// Takes the first enabled component that is a pointer target. owner receives the same object as a
// Component, because UiPointerTarget has no id and a capture needs one to tell later whether the
// target still lives; it is left untouched when there is none.
UiPointerTarget* PointerTargetOf(SceneObject& object, Component** owner) {
    for (const auto& component : object.Components()) {
        if (!component->IsActiveAndEnabled()) continue;
        if (auto* target = dynamic_cast<UiPointerTarget*>(component.get())) {
            if (owner != nullptr) *owner = component.get();
            return target;
        }
    }
    return nullptr;
}

// The innermost scroll view at or above object, within its canvas.
UiScrollView* ScrollViewAround(SceneObject& object, const Canvas& canvas, bool scrollable) {
    for (SceneObject* at = &object; at != nullptr; at = at->Parent()) {
        // With scrollable set, a view whose content fits is passed over, so an outer view that
        // overflows can take the wheel.
        if (auto* scroll = at->GetComponent<UiScrollView>();
            scroll != nullptr && scroll->IsActiveAndEnabled() && (!scrollable || scroll->CanScroll()))
            return scroll;
        if (at == &canvas.Owner()) break;
    }
    return nullptr;
}

}  // namespace

UiSystem::UiSystem(World& world) : world_(world), navigator_(world) {
    // The input system steps first, so its pointer events of this frame are ready for us.
    world.GetService<InputSystem>();
    // The handler keeps a pointer to this system, so the system must live as long as the player
    // may call it. Click's result is dropped here; a failure shows only on the error stream.
    world.GetService<TimelinePlayer>().AddHandler([this](const TimelineEvent& event) {
        if (event.kind == TimelineEvent::Kind::Click) Click(event.path);
    });
}

void UiSystem::SetScreen(Vec2 size, const UiBox& safeArea) {
    screenSize_ = size;
    safeArea_ = safeArea;
}

void UiSystem::Register(Canvas& canvas) {
    if (std::find(canvases_.begin(), canvases_.end(), &canvas) == canvases_.end())
        canvases_.push_back(&canvas);
}

void UiSystem::Unregister(Canvas& canvas) {
    std::erase(canvases_, &canvas);
}

std::vector<Canvas*> UiSystem::SortedCanvases() const {
    std::vector<Canvas*> roots;
    for (Canvas* canvas : canvases_) {
        // A canvas inside another one is laid out as part of it.
        SceneObject* parent = canvas->Owner().Parent();
        bool nested = false;
        for (; parent != nullptr && !nested; parent = parent->Parent())
            nested = parent->GetComponent<Canvas>() != nullptr;
        if (!nested) roots.push_back(canvas);
    }
    // Stable, so canvases with equal sortOrder keep their order of registration, and drawing and
    // hit tests agree from frame to frame.
    std::stable_sort(roots.begin(), roots.end(),
                     [](Canvas* a, Canvas* b) { return a->sortOrder < b->sortOrder; });
    return roots;
}

// Adds the object and its active descendants to nodes_, depth first. An inactive object drops its
// whole subtree. An object without a UiRect passes its parent's rectangle on to its children.
void UiSystem::LayoutTree(SceneObject& object, Canvas& canvas, const UiBox& parent,
                          const std::optional<UiBox>& clip) {
    if (!object.IsAlive() || !object.ActiveInHierarchy()) return;
    UiBox rect = parent;
    if (auto* uiRect = object.GetComponent<UiRect>()) {
        rect = uiRect->Compute(parent);
        if (auto* list = object.GetComponent<UiList>(); list != nullptr && list->IsActiveAndEnabled()) {
            const Vec2 fitted = list->Arrange(rect.size);
            if (fitted != rect.size) {
                // size is added to the anchors' span, so it is changed by the difference instead
                // of being set. With a span of 300 and a size of -20 the rectangle is 280; a
                // fitted 500 makes size 200, and the rectangle comes out at 500.
                uiRect->size += fitted - rect.size;
                rect = uiRect->Compute(parent);
            }
        }
        uiRect->SetCanvasRect(rect);
    }
    if (auto* button = object.GetComponent<UiButton>()) button->ApplyLook();
    // A scroll view's own node gets the outer clip, not its window: its position bar lies beside
    // the window and would be cut off otherwise.
    nodes_.push_back({&object, &canvas, rect, clip});
    auto* scroll = object.GetComponent<UiScrollView>();
    if (scroll == nullptr || !scroll->IsActiveAndEnabled()) {
        LayoutChildren(object, canvas, rect, clip);
        return;
    }
    // The content is laid out at the offset it had; when its new extent moves the offset (the
    // content shrank, or this is its first layout), it is laid out again at the settled one.
    const std::optional<UiBox> window = clip ? IntersectionOf(*clip, rect) : rect;
    const std::size_t first = nodes_.size();
    Vec2 used = scroll->Offset();
    // Two passes are enough, as the extent does not depend on the offset used. If the offset was
    // 300 and the content shrank so that the largest is now 100, the first pass settles at 100 and
    // the second lays out there.
    for (int pass = 0; pass < 2; ++pass) {
        nodes_.erase(nodes_.begin() + static_cast<std::ptrdiff_t>(first), nodes_.end());
        UiBox moved = rect;
        moved.min -= used;
        LayoutChildren(object, canvas, moved, window);
        UiBox children;
        for (std::size_t i = first; i < nodes_.size(); ++i) {
            // Direct children alone make up the extent; a grandchild that sticks out of its parent
            // does not lengthen the scroll.
            if (nodes_[i].object->Parent() == &object) children = UnionOf(children, nodes_[i].rect);
        }
        const Vec2 settled = scroll->Settle(rect, children, used);
        if (settled == used) break;
        used = settled;
    }
}

void UiSystem::LayoutChildren(SceneObject& object, Canvas& canvas, const UiBox& rect,
                              const std::optional<UiBox>& clip) {
    for (Transform* child : object.GetTransform().Children()) LayoutTree(child->Owner(), canvas, rect, clip);
}

void UiSystem::EnsureLayout() {
    if (stale_) Layout();
}

void UiSystem::Layout() {
    nodes_.clear();
    stale_ = false;
    for (Canvas* canvas : SortedCanvases()) {
        canvas->Fit(safeArea_);
        SceneObject& root = canvas->Owner();
        if (!root.IsAlive() || !root.ActiveInHierarchy()) continue;
        const UiBox whole{{0.0f, 0.0f}, canvas->Size()};
        // The root takes the whole canvas as its rectangle without going through LayoutTree, so a
        // UiRect on it plays no part.
        nodes_.push_back({&root, canvas, whole, std::nullopt});
        LayoutChildren(root, *canvas, whole, std::nullopt);
    }
}

void UiSystem::BuildDrawList(UiDrawList& list) {
    Layout();
    if (navigator_.Focused(*this) != nullptr) {
        // A focus settled just now may lie out of a list's view.
        FollowFocus();
        if (stale_) Layout();
    }
    list.Clear();
    // A button tints the image it targets, wherever that image is.
    std::map<const UiImage*, Vec4> tints;
    // Gathered before anything is drawn, since a button's image may come earlier in nodes_ than
    // the button. If several buttons target one image, the last in nodes_ wins.
    for (const Node& node : nodes_) {
        if (auto* button = node.object->GetComponent<UiButton>();
            button != nullptr && button->IsActiveAndEnabled()) {
            if (const UiImage* image = button->Target()) tints[image] = button->Tint();
        }
    }
    // The focus ring goes over the rest of its canvas, under any canvas above it.
    const Node* focus = nullptr;
    // An index that the drawing loop never reaches: without a focused button, or when it has no
    // node, no ring is drawn and focus is not read. Otherwise it ends as the last node of the
    // focused button's canvas.
    std::size_t ringAfter = nodes_.size();
    if (const UiButton* focused = navigator_.Focused(*this)) {
        for (std::size_t i = 0; i < nodes_.size(); ++i) {
            if (nodes_[i].object == &focused->Owner()) focus = &nodes_[i];
            if (focus != nullptr && nodes_[i].canvas == focus->canvas) ringAfter = i;
        }
    }
    for (std::size_t i = 0; i < nodes_.size(); ++i) {
        const Node& node = nodes_[i];
        const UiBox screen = node.canvas->CanvasToScreen(node.rect);
        const float scale = node.canvas->Scale();
        list.SetClip(node.clip ? std::optional(node.canvas->CanvasToScreen(*node.clip)) : std::nullopt);
        for (UiImage* image : node.object->GetComponents<UiImage>()) {
            if (!image->IsActiveAndEnabled()) continue;
            auto tint = tints.find(image);
            image->AppendTo(list, screen, scale, tint == tints.end() ? Vec4(1.0f) : tint->second);
        }
        if (auto* stick = node.object->GetComponent<OnScreenStick>();
            stick != nullptr && stick->IsActiveAndEnabled()) {
            stick->AppendTo(list, screen, scale);
        }
        for (UiText* text : node.object->GetComponents<UiText>()) {
            if (text->IsActiveAndEnabled()) text->AppendTo(list, screen, scale);
        }
        if (auto* scroll = node.object->GetComponent<UiScrollView>();
            scroll != nullptr && scroll->IsActiveAndEnabled()) {
            scroll->AppendBar(list, screen, scale);
        }
        if (i == ringAfter) {
            // The clip in force belongs to the node just drawn, which may sit in another scroll
            // view, so the focused button's own clip is put back for the ring.
            list.SetClip(focus->clip ? std::optional(focus->canvas->CanvasToScreen(*focus->clip))
                                     : std::nullopt);
            AppendFocusHighlight(list, focus->canvas->CanvasToScreen(focus->rect), focus->canvas->Scale(),
                                 navigator_.Active()->focusColor);
        }
    }
    list.SetClip(std::nullopt);
}

// Finds the topmost element that takes pointers at a screen pixel. An image or text with
// raycastTarget stops the search even if no target is found at or above it: the hit then has an
// object but no target, and what lies beneath gets nothing.
UiSystem::Hit UiSystem::HitTest(Vec2 pixel) {
    EnsureLayout();
    Hit hit;
    // Canvases on top first; inside one, later nodes are drawn over earlier ones.
    std::vector<Canvas*> order = SortedCanvases();
    for (auto canvas = order.rbegin(); canvas != order.rend(); ++canvas) {
        const Vec2 point = (*canvas)->ScreenToCanvas(pixel);
        const float dpInUnits = dpInPixels / (*canvas)->Scale();
        for (auto node = nodes_.rbegin(); node != nodes_.rend(); ++node) {
            // Handling an earlier event of the same frame may have ended or deactivated an object
            // after the layout, so the node alone is not enough.
            if (node->canvas != *canvas || !node->object->IsAlive() || !node->object->ActiveInHierarchy())
                continue;
            SceneObject& object = *node->object;
            UiPointerTarget* own = PointerTargetOf(object, nullptr);
            bool takes = own != nullptr;
            if (auto* image = object.GetComponent<UiImage>())
                takes = takes || (image->IsActiveAndEnabled() && image->raycastTarget);
            if (auto* text = object.GetComponent<UiText>())
                takes = takes || (text->IsActiveAndEnabled() && text->raycastTarget);
            if (!takes) continue;
            // A target may enlarge its area beyond its rectangle, but the clip still applies, so a
            // row scrolled out of view cannot be hit through its margin.
            const UiBox area = own != nullptr ? own->HitArea(node->rect, dpInUnits) : node->rect;
            if (!area.Contains(point) || (node->clip && !node->clip->Contains(point))) continue;
            hit.object = &object;
            hit.canvas = *canvas;
            // The element's own target, or the nearest ancestor's (a button's label hits the button).
            for (SceneObject* at = &object; at != nullptr; at = at->Parent()) {
                if ((hit.target = PointerTargetOf(*at, &hit.component)) != nullptr) break;
                if (at == &(*canvas)->Owner()) break;
            }
            return hit;
        }
    }
    return hit;
}

void UiSystem::PointerDown(int pointerId, Vec2 pixel) {
    // A capture left over from a press whose release did not arrive must not receive this press's
    // moves.
    captures_.erase(pointerId);
    const Hit hit = HitTest(pixel);
    if (hit.target == nullptr) return;
    Capture capture;
    // Ids are kept beside the pointers: each later use first asks the world whether the id is
    // alive, as the object may be gone by then.
    capture.component = hit.component->Id();
    capture.target = hit.target;
    capture.canvas = hit.canvas->Id();
    capture.canvasPtr = hit.canvas;
    capture.downAt = hit.canvas->ScreenToCanvas(pixel);
    capture.dpInUnits = dpInPixels / hit.canvas->Scale();
    // A view whose content fits is captured too; WantsDrag decides later whether there is anything
    // to scroll. The view is itself a pointer target, so a press on empty space in its window also
    // gets a capture and can become a drag.
    if (UiScrollView* scroll = ScrollViewAround(*hit.object, *hit.canvas, false)) {
        capture.scroll = scroll->Id();
        capture.scrollPtr = scroll;
    }
    captures_[pointerId] = capture;
    hit.target->OnPointerDown(pointerId, capture.downAt);
}

void UiSystem::PointerMove(int pointerId, Vec2 pixel) {
    auto found = captures_.find(pointerId);
    if (found == captures_.end()) return;
    Capture& capture = found->second;
    // Once scrolling, the drag no longer needs the pressed component, so it goes on even if that
    // row is destroyed.
    if (!world_.IsAlive(capture.canvas) || (!capture.scrolling && !world_.IsAlive(capture.component))) {
        captures_.erase(found);
        return;
    }
    const Vec2 point = capture.canvasPtr->ScreenToCanvas(pixel);
    const bool scrollAlive = capture.scroll != 0 && world_.IsAlive(capture.scroll);
    if (!capture.scrolling && scrollAlive &&
        capture.scrollPtr->WantsDrag(capture.downAt, point, capture.dpInUnits)) {
        // A drag, not a press: what was pressed lets go without a click.
        if (world_.IsAlive(capture.component)) capture.target->OnPointerUp(pointerId, point, false);
        // Stays set until the release: moving back within the slop does not restore the press.
        capture.scrolling = true;
        capture.scrollPtr->BeginDrag(point);
        stale_ = true;
        return;
    }
    if (capture.scrolling) {
        if (scrollAlive) capture.scrollPtr->DragTo(point);
        stale_ = true;
        return;
    }
    capture.target->OnPointerDrag(pointerId, point);
}

void UiSystem::PointerUp(int pointerId, Vec2 pixel) {
    auto found = captures_.find(pointerId);
    if (found == captures_.end()) return;
    // Copied because the erase destroys the entry, and erased before the target is called, so its
    // handler runs with the pointer already let go.
    const Capture capture = found->second;
    captures_.erase(found);
    // The pressed target had its release when the scroll began, so it gets no second one.
    if (capture.scrolling) {
        if (capture.scroll != 0 && world_.IsAlive(capture.scroll)) capture.scrollPtr->EndDrag();
        return;
    }
    if (!world_.IsAlive(capture.component) || !world_.IsAlive(capture.canvas)) return;
    const Hit hit = HitTest(pixel);
    // Compared by component, so a release over a button's label counts as inside the button.
    const bool inside = hit.component != nullptr && hit.component->Id() == capture.component;
    capture.target->OnPointerUp(pointerId, capture.canvasPtr->ScreenToCanvas(pixel), inside);
}

void UiSystem::Wheel(Vec2 pixel, Vec2 notches) {
    const Hit hit = HitTest(pixel);
    if (hit.object == nullptr) return;
    // A view at the end of its travel still takes the wheel, since CanScroll asks whether the
    // content overflows and not whether it can move further that way.
    if (UiScrollView* scroll = ScrollViewAround(*hit.object, *hit.canvas, true)) {
        scroll->Wheel(notches);
        stale_ = true;
    }
}

void UiSystem::FollowFocus() {
    // Settling is the drawing's to do, once the frame's objects exist (a new screen's rows).
    const UiButton* focused = navigator_.Settled();
    if (focused == nullptr) {
        followed_ = 0;
        return;
    }
    // Acts once for each change of focus. Following it every frame would pull the view back
    // whenever the player scrolled away from the focused button. Hiding the focus clears
    // followed_, so the same button is followed again when it reappears.
    if (focused->Id() == followed_) return;
    followed_ = focused->Id();
    EnsureLayout();
    const auto node = std::find_if(nodes_.begin(), nodes_.end(),
                                   [focused](const Node& n) { return n.object == &focused->Owner(); });
    if (node == nodes_.end()) return;
    UiBox rect = node->rect;
    // Innermost first; each outer view then sees the inner window's share of the button.
    bool moved = false;
    for (SceneObject* at = focused->Owner().Parent(); at != nullptr; at = at->Parent()) {
        auto* scroll = at->GetComponent<UiScrollView>();
        if (scroll == nullptr || !scroll->IsActiveAndEnabled()) continue;
        const Vec2 before = scroll->Offset();
        scroll->ShowRect(rect);
        const Vec2 shift = scroll->Offset() - before;
        moved = moved || shift != Vec2(0.0f);
        // nodes_ still holds the old positions, so the shift is applied by hand. For a window from
        // 0 to 400 with a margin of 12, a button from 500 to 550 moves the offset by 162, if the
        // content allows it, and the outer view is then asked to show 338 to 388.
        rect.min -= shift;
        rect = IntersectionOf(rect, scroll->Window());
    }
    if (moved) stale_ = true;
}

// Clicks a button by its path, without a pointer, a hit test or a layout, so a button scrolled out
// of view can be clicked too. Returns false, with a message, if nothing is found, the object has
// no button or the button refuses.
bool UiSystem::Click(std::string_view path) {
    SceneObject* object = world_.Find(path);
    if (object == nullptr) {
        std::cerr << "kelm: click: no active object at \"" << path << "\"\n";
        return false;
    }
    auto* button = object->GetComponent<UiButton>();
    if (button == nullptr) {
        std::cerr << "kelm: click: \"" << path << "\" is not a button\n";
        return false;
    }
    if (!button->Click()) {
        std::cerr << "kelm: click: \"" << path << "\" takes no click now\n";
        return false;
    }
    return true;
}

void UiSystem::UpdateScreen() {
    Vec2 size(0.0f);
    UiBox safe;
    // Without a renderer, or with an empty size, the last screen set stays in force, so sizes
    // given through SetScreen hold in a headless run.
    if (UiRenderBridge::QueryScreen(world_, size, safe) && size.x > 0.0f && size.y > 0.0f)
        SetScreen(size, safe);
    // Asked once, when SDL's video is up; if the query fails, dpInPixels keeps its value. A
    // density of 320 gives 2 pixels per dp, 96 gives 0.6 raised to 1, and 800 gives 5 cut to 4.
    if (!densityRead_ && SDL_WasInit(SDL_INIT_VIDEO) != 0) {
        densityRead_ = true;
        float dpi = 0.0f;
        // On a desktop the density is often below a phone's; never shrink targets below 1 px per dp.
        if (SDL_GetDisplayDPI(0, &dpi, nullptr, nullptr) == 0 && dpi > 0.0f)
            dpInPixels = std::clamp(dpi / 160.0f, 1.0f, 4.0f);
    }
}

void UiSystem::Step(FramePhase phase) {
    if (phase == FramePhase::Input) {
        UpdateScreen();
        const auto events = world_.GetService<InputSystem>().TakePointerEvents();
        // Only a pointer needs the rects now (its hit test); the render phase lays out for
        // itself, so a frame without touches, and a headless run, skips the walk.
        if (events.empty()) {
            // Cleared as well as marked stale, so no node from the last frame is left pointing at
            // an object that has since gone. FollowFocus lays out on demand if the focus has
            // changed.
            nodes_.clear();
            stale_ = true;
        } else {
            Layout();
        }
        for (const PointerEvent& event : events) {
            const Vec2 pixel = UiRenderBridge::PointerToScreen(world_, event.position, screenSize_);
            if (stale_) Layout();  // a drag or the wheel moved a list: hit what is shown now
            switch (event.phase) {
                case PointerEvent::Phase::Down:
                    PointerDown(event.pointerId, pixel);
                    break;
                case PointerEvent::Phase::Move:
                    PointerMove(event.pointerId, pixel);
                    break;
                case PointerEvent::Phase::Up:
                    PointerUp(event.pointerId, pixel);
                    break;
                case PointerEvent::Phase::Wheel:
                    Wheel(pixel, event.delta);
                    break;
            }
        }
        // Comes after the pointers, so the navigator sees the screens as this frame's clicks left
        // them.
        navigator_.Step(*this, !events.empty());
        FollowFocus();
    } else if (phase == FramePhase::Render) {
        UpdateScreen();
        BuildDrawList(drawList_);
        UiRenderBridge::Submit(world_, drawList_);
    }
}

}  // namespace engine
