/*
 * Lays out touch controls from a record of how content placed them. Capture takes that record
 * once, before the first change, and Apply computes each rect, label and stick from it and the
 * current preferences, never from its own earlier result, so it can run any number of times.
 * OnCreate and OnDestroy keep the shared list through which ApplyAll reaches the layouts.
 */
#include "game/frontend/TouchLayout.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/Report.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/platform/Settings.h"
#include "engine/ui/OnScreenButton.h"
#include "engine/ui/OnScreenStick.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiText.h"

namespace game {
namespace {

// The layouts in play (main thread), shown or hidden under a panel: few, each leaves when
// destroyed (a Ref of a gone one reads null).
std::vector<engine::Ref<TouchLayout>>& LayoutsInPlay() {
    static std::vector<engine::Ref<TouchLayout>> shown;
    return shown;
}

}  // namespace

void TouchLayout::ApplyAll() {
    // Gone layouts are dropped first because the loop below uses each Ref without a null test.
    std::erase_if(LayoutsInPlay(),
                  [](const engine::Ref<TouchLayout>& layout) { return layout.Get() == nullptr; });
    for (const auto& layout : LayoutsInPlay()) layout.Get()->Apply();
}

void TouchLayout::OnCreate() {
    // Joined at creation and not at enabling, so a hidden layout also follows a change of
    // preferences.
    LayoutsInPlay().emplace_back(this);
}

void TouchLayout::OnDestroy() {
    std::erase_if(LayoutsInPlay(),
                  [this](const engine::Ref<TouchLayout>& layout) { return layout.Get() == this; });
}

void TouchLayout::OnEnable() {
    Apply();
    // Where the controls are set: the middle of each one's anchors across the screen (0 left,
    // 1 right) and its size in canvas units; a headless run lays out no canvas.
    engine::Ref<TouchLayout> self(this);
    // The section is built when it is asked for, through a Ref: a destroyed layout gives an empty
    // object.
    GetWorld().GetService<engine::Report>().SetSection("controls", [self] {
        nlohmann::json controls = nlohmann::json::object();
        const TouchLayout* layout = self.Get();
        if (layout == nullptr || !layout->placed_) return controls;
        for (const Placed& placed : *layout->placed_) {
            const engine::UiRect* rect = placed.rect.Get();
            if (rect == nullptr) continue;
            // Anchors from 0.8 to 1 report 0.9; mirrored for the left hand they report 0.1.
            nlohmann::json control = {{"anchorX", (rect->anchorMin.x + rect->anchorMax.x) * 0.5f},
                                      {"size", {std::round(rect->size.x), std::round(rect->size.y)}}};
            if (const auto* stick = rect->Owner().GetComponent<engine::OnScreenStick>())
                control["floating"] = stick->floating;
            controls[rect->Owner().Name()] = control;
        }
        return controls;
    });
}

void TouchLayout::Capture() {
    // Made even when there are no children, which marks the capture as done. Only direct children
    // with a UiRect are recorded, so a control added later keeps its own place.
    placed_.emplace();
    for (engine::Transform* child : Owner().GetTransform().Children()) {
        engine::SceneObject& control = child->Owner();
        auto* rect = control.GetComponent<engine::UiRect>();
        if (rect == nullptr) continue;
        Placed placed{engine::Ref<engine::UiRect>(rect),
                      rect->anchorMin,
                      rect->anchorMax,
                      rect->pivot,
                      rect->size,
                      rect->offset,
                      control.GetComponent<engine::OnScreenButton>() != nullptr,
                      {}};
        if (placed.button) {
            for (engine::Transform* part : child->Children()) {
                if (auto* label = part->Owner().GetComponent<engine::UiText>())
                    placed.labels.emplace_back(engine::Ref<engine::UiText>(label), label->fontSize);
            }
        }
        // One rest point serves the whole layout, which suits a single stick.
        if (auto* stick = control.GetComponent<engine::OnScreenStick>()) stickRest_ = stick->restPosition;
        placed_->push_back(std::move(placed));
    }
}

void TouchLayout::Apply() {
    if (!placed_) Capture();
    const engine::Preferences& preferences = engine::Settings::Current().preferences;
    const bool mirror = preferences.leftHanded;
    for (const Placed& placed : *placed_) {
        engine::UiRect* rect = placed.rect.Get();
        if (rect == nullptr) continue;
        const float scale = placed.button ? preferences.buttonScale : 1.0f;
        rect->anchorMin = placed.anchorMin;
        rect->anchorMax = placed.anchorMax;
        rect->pivot = placed.pivot;
        rect->size = placed.size * scale;
        // The offset scales with the size, so the gap to the anchor grows in proportion: at 1.5 a
        // size of 120 and an offset of -100 become 180 and -150.
        rect->offset = placed.offset * scale;
        if (mirror) {
            // Minimum and maximum trade places, or the rect would turn inside out: anchors 0.7 to
            // 0.9 become 0.1 to 0.3. The sources are the recorded values, since rect's own minimum
            // is overwritten on this line.
            rect->anchorMin.x = 1.0f - placed.anchorMax.x;
            rect->anchorMax.x = 1.0f - placed.anchorMin.x;
            rect->pivot.x = 1.0f - placed.pivot.x;
            rect->offset.x = -rect->offset.x;
        }
        for (const auto& [label, fontSize] : placed.labels) {
            if (engine::UiText* text = label.Get()) text->fontSize = fontSize * scale;
        }
        // The stick moves its rest point across with its rect: 0.2 becomes 0.8 when mirrored,
        // while the height stays.
        if (auto* stick = rect->Owner().GetComponent<engine::OnScreenStick>()) {
            stick->floating = preferences.floatingStick;
            if (stickRest_)
                stick->restPosition = {mirror ? 1.0f - stickRest_->x : stickRest_->x, stickRest_->y};
        }
    }
}

}  // namespace game
