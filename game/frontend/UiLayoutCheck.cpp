/*
 * Lays out a UI object tree without drawing it and throws at the first rectangle that breaks a
 * layout rule. For each canvas size a new LayoutWalk first collects the row fillers' plans from
 * the whole tree, then visits the objects from the root down. Each visit hands on the object's
 * rectangle, the place a list gave the child and the scroll window around it. The plans come first
 * because a filler need not sit above the list it fills. A tree with no UiRect is skipped.
 */
#include "game/frontend/UiLayoutCheck.h"

#include <cmath>
#include <map>
#include <optional>
#include <sstream>
#include <vector>

#include "engine/core/ContentError.h"
#include "engine/core/ContentLoader.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TemplateStore.h"
#include "engine/core/Transform.h"
#include "engine/ui/UiList.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiScrollView.h"
#include "game/frontend/ListRows.h"

namespace game {
namespace {

using engine::UiBox;
using engine::Vec2;

// Layout rounds nothing, but anchors at fractions do: a hair's overlap is no fault.
constexpr float kTolerance = 0.5f;

// The canvases a phone may give: 16:9 (the reference), 19.5:9 (wider) and 4:3 (taller).
constexpr Vec2 kCanvases[] = {{1920.0f, 1080.0f}, {2340.0f, 1080.0f}, {1920.0f, 1440.0f}};

// Rounds to one decimal for the messages: 12.34 becomes 123.4, rounds to 123 and prints as "12.3";
// a whole 100 prints as "100".
std::string Number(float value) {
    std::ostringstream out;
    out << std::round(value * 10.0f) / 10.0f;
    return out.str();
}

std::string Span(const UiBox& box, int axis) {
    const char* name = axis == 0 ? "x " : "y ";
    return name + Number(box.min[axis]) + " to " + Number(box.Max()[axis]);
}

// The rectangle a scroll view clips to, with the view itself for its scroll directions and its
// path for the message. The view is not owned: it belongs to the tree being walked.
struct Window {
    UiBox rect;
    const engine::UiScrollView* view;
    std::string path;
};

class LayoutWalk {
public:
    LayoutWalk(const std::string& fileName, Vec2 canvas) : fileName_(fileName), canvas_(canvas) {}

    // Files each plan under the object of the list it fills, so that Rows can look it up from the
    // list's side. If two fillers name the same list, the one visited later wins.
    void Fillers(engine::SceneObject& object) {
        for (const auto& component : object.Components()) {
            if (const auto* filler = dynamic_cast<const RowFiller*>(component.get())) {
                const RowFiller::Plan plan = filler->PlannedRows();
                if (plan.listRoot != nullptr) plans_[&plan.listRoot->Owner()] = plan;
            }
        }
        for (engine::Transform* child : object.GetTransform().Children()) Fillers(child->Owner());
    }

    // An object without a UiRect passes its parent's rectangle on to its children unchanged. With
    // one, the place given by a list above it wins over its own anchors.
    void Visit(engine::SceneObject& object, const UiBox& parent, const std::optional<UiBox>& placed,
               const std::string& path, const std::string& jsonPath, const std::optional<Window>& window) {
        const auto* uiRect = object.GetComponent<engine::UiRect>();
        UiBox rect = parent;
        if (uiRect != nullptr) rect = placed ? *placed : uiRect->Compute(parent);
        // Tested against the window from above, before this object's own view replaces it, so a
        // nested scroll view must itself fit the outer one.
        if (uiRect != nullptr && window) Inside(rect, *window, path, jsonPath);
        std::optional<Window> inner = window;
        const auto* view = object.GetComponent<engine::UiScrollView>();
        // From here down the nearest enabled view is the window. A list on the same object as the
        // view is already checked against it.
        if (uiRect != nullptr && view != nullptr && view->Enabled()) inner = Window{rect, view, path};
        const auto* list = object.GetComponent<engine::UiList>();
        if (list != nullptr && !list->Enabled()) list = nullptr;
        if (list != nullptr && uiRect != nullptr) Rows(object, *list, rect, path, jsonPath, inner);
        // The list places its shown children; the others keep their own rectangles.
        std::vector<Vec2> sizes;
        // This condition must stay the same as the one in the loop below, which takes the boxes in
        // this order. With children A shown, B hidden and C shown, A gets box 0, C gets box 1 and
        // B falls back to its own anchors.
        for (engine::Transform* child : object.GetTransform().Children()) {
            const auto* childRect = child->Owner().GetComponent<engine::UiRect>();
            if (childRect != nullptr && child->Owner().ActiveSelf()) sizes.push_back(childRect->size);
        }
        const std::vector<UiBox> boxes =
            list != nullptr ? list->Place(rect.size, sizes) : std::vector<UiBox>{};
        std::size_t next = 0;
        const auto& children = object.GetTransform().Children();
        for (std::size_t i = 0; i < children.size(); ++i) {
            engine::SceneObject& child = children[i]->Owner();
            std::optional<UiBox> at;
            if (list != nullptr && child.GetComponent<engine::UiRect>() != nullptr && child.ActiveSelf()) {
                // The list's boxes are relative to its own corner, so they are shifted to canvas
                // coordinates here.
                at = UiBox{rect.min + boxes[next].min, boxes[next].size};
                ++next;
            }
            // Hidden children are visited too, so a panel that starts closed is still checked. The
            // JSON index counts all children, not just the shown ones.
            Visit(child, rect, at, path + "/" + child.Name(), jsonPath + "/children/" + std::to_string(i),
                  inner);
        }
    }

private:
    // The rows a behaviour fills the list with: in a window, each stays inside it; without one,
    // they all fit the list.
    void Rows(engine::SceneObject& object, const engine::UiList& list, const UiBox& rect,
              const std::string& path, const std::string& jsonPath, const std::optional<Window>& window) {
        const auto plan = plans_.find(&object);
        if (plan == plans_.end() || plan->second.rowTemplate == nullptr) return;
        const engine::SceneObject* row = plan->second.rowTemplate->Get();
        const auto* rowRect = row != nullptr ? row->GetComponent<engine::UiRect>() : nullptr;
        if (rowRect == nullptr) return;
        // A catalogue the content does not give (it comes at run time): one row shows the fit.
        const std::size_t count = plan->second.rows > 0 ? plan->second.rows : (window ? 1 : 0);
        // Starts as the list's own size; Place gets its address for the size fitted to the rows,
        // which counts below only when fitContent is set.
        Vec2 fitted = rect.size;
        const std::vector<UiBox> boxes =
            list.Place(rect.size, std::vector<Vec2>(count, rowRect->size), &fitted);
        if (window) {
            for (std::size_t i = 0; i < boxes.size(); ++i) {
                Inside({rect.min + boxes[i].min, boxes[i].size}, *window,
                       path + "/" + row->Name() + " (row " + std::to_string(i + 1) + ")", jsonPath);
            }
            return;
        }
        // Starting from the list's own rectangle, the union can only grow, so comparing sizes is
        // enough to find an overflow. In a list 300 high, rows ending 360 below its top give a
        // reach of 360, more than 300.5, and throw.
        UiBox reach = rect;
        for (const UiBox& box : boxes) reach = engine::UnionOf(reach, {rect.min + box.min, box.size});
        if (list.fitContent) reach = engine::UnionOf(reach, {rect.min, fitted});
        if (reach.size.x <= rect.size.x + kTolerance && reach.size.y <= rect.size.y + kTolerance) return;
        throw engine::ContentError(
            fileName_, jsonPath,
            "the " + std::to_string(count) + " rows of \"" + path + "\" reach " + Span(reach, 0) + ", " +
                Span(reach, 1) + " but it is " + Span(rect, 0) + ", " + Span(rect, 1) + Canvas() +
                ", and it does not scroll: give it a UiScrollView or room for every row");
    }

    // Across the way its view scrolls, a rectangle stays in the window (along it, it is content).
    void Inside(const UiBox& rect, const Window& window, const std::string& path,
                const std::string& jsonPath) const {
        for (int axis = 0; axis < 2; ++axis) {
            // A view that scrolls both ways skips both axes and so limits nothing. For a window
            // from x 100 to 500 that scrolls down only, a right edge at 500.4 passes and one at
            // 501 throws.
            if (axis == 0 ? window.view->horizontal : window.view->vertical) continue;
            if (rect.min[axis] >= window.rect.min[axis] - kTolerance &&
                rect.Max()[axis] <= window.rect.Max()[axis] + kTolerance)
                continue;
            throw engine::ContentError(
                fileName_, jsonPath,
                "\"" + path + "\" (" + Span(rect, axis) + ") leaves the window of the scroll view \"" +
                    window.path + "\" (" + Span(window.rect, axis) + ")" + Canvas() + ", which cuts it off");
        }
    }

    std::string Canvas() const {
        return " on a " + Number(canvas_.x) + " x " + Number(canvas_.y) + " canvas";
    }

    // Held by reference, so the caller's string must outlive the walk.
    const std::string& fileName_;
    Vec2 canvas_;
    std::map<const engine::SceneObject*, RowFiller::Plan> plans_;
};

// Searches depth first, the object itself included, and stops at the first UiRect found, whether
// or not its object is active.
bool HasUi(const engine::SceneObject& object) {
    if (object.GetComponent<engine::UiRect>() != nullptr) return true;
    for (const engine::Transform* child : object.GetTransform().Children()) {
        if (HasUi(child->Owner())) return true;
    }
    return false;
}

}  // namespace

void CheckUiLayout(engine::SceneObject& root, const std::string& fileName, const std::string& jsonPath) {
    if (!HasUi(root)) return;
    for (const Vec2 canvas : kCanvases) {
        LayoutWalk walk(fileName, canvas);
        // Must run before Visit: a list whose plan is not yet known would pass with its rows
        // unchecked.
        walk.Fillers(root);
        // A root with no canvas of its own is a panel or a row that a canvas will hold.
        const UiBox whole{{0.0f, 0.0f}, canvas};
        walk.Visit(root, whole, std::nullopt, root.Name(), jsonPath, std::nullopt);
    }
}

void InstallUiLayoutCheck() {
    engine::ContentLoader::AddTemplateStep("UiLayout", &CheckUiLayout);
}

}  // namespace game
