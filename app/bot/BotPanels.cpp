#include "app/bot/BotPanels.h"

#include "app/bot/BotSight.h"

#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiSystem.h"

namespace app {
namespace {

constexpr int kFinger = 7;  // a touch slot of its own, away from a person's first fingers

// On screen: there, and it and every parent active.
bool Shown(BotSight& sight, const char* path) {
    const engine::SceneObject* object = sight.Find(path);
    return object != nullptr && object->ActiveInHierarchy();
}

}  // namespace

engine::SceneObject* BotPanels::Button(BotSight& sight, const char* path) {
    engine::SceneObject* object = sight.Find(path);
    if (object == nullptr || !object->ActiveInHierarchy()) return nullptr;
    const auto* button = object->GetComponent<engine::UiButton>();
    return button != nullptr && button->TakesClicks() ? object : nullptr;
}

bool BotPanels::Tap(engine::World& world, BotSight& sight, const char* path) {
    engine::SceneObject* object = Button(sight, path);
    return object != nullptr && TapAt(world, *object);
}

bool BotPanels::TapAt(engine::World& world, const engine::SceneObject& object) {
    auto& ui = world.GetService<engine::UiSystem>();
    ui.Layout();  // where each button stands this frame, as the screen shows it
    for (const engine::UiSystem::Node& node : ui.Nodes()) {
        if (node.object != &object) continue;
        const engine::UiBox screen = node.canvas->CanvasToScreen(node.rect);
        const engine::Vec2 centre = screen.min + screen.size * 0.5f;
        // A row scrolled out of its list's view is not there for a finger.
        const engine::UiSystem::Hit hit = ui.HitTest(centre);
        if (hit.component == nullptr || &hit.component->Owner() != &object) return false;
        world.GetService<engine::InputSystem>().TouchDown(kFinger, centre / ui.ScreenSize());
        fingerDown_ = true;
        return true;
    }
    return false;
}

bool BotPanels::Step(engine::World& world, BotSight& sight) {
    if (fingerDown_) {
        // A tap: down in one frame, up in the next, over the same button.
        world.GetService<engine::InputSystem>().TouchUp(kFinger);
        fingerDown_ = false;
        return true;
    }
    const bool covered = Shown(sight, "AdOverlay") || Shown(sight, "BattleUI/Indicator");
    const char* panel = Shown(sight, "BattleUI/Revival") ? "revival"
                        : Shown(sight, "BattleUI/Shop")  ? "shop"
                                                         : "";
    if (panel_ != panel) {
        panel_ = panel;
        seenAt_ = world.GetTime().realTime;
        // Each shop is a new visit: a replay's shop is shopped in and left like the first.
        bought_ = false;
        played_ = false;
    }
    if (panel_.empty()) return covered;
    if (covered || world.GetTime().realTime - seenAt_ < readTime) return true;
    seenAt_ = world.GetTime().realTime;  // the next tap waits its own moment
    if (panel_ == "revival") {
        if (!Tap(world, sight, "BattleUI/Revival/Panel/Coins"))
            Tap(world, sight, "BattleUI/Revival/Panel/NoThanks");
        return true;
    }
    if (!bought_) {
        bought_ = true;
        if (engine::SceneObject* list = sight.Find("BattleUI/Shop/Panel/List")) {
            for (engine::Transform* row : list->GetTransform().Children()) {
                // Rows share a name: a tap goes by where each row's buy button is drawn.
                for (engine::Transform* child : row->Children()) {
                    const auto* button = child->Owner().GetComponent<engine::UiButton>();
                    if (child->Owner().Name() != "Buy" || button == nullptr || !button->TakesClicks())
                        continue;
                    if (child->Owner().ActiveInHierarchy() && TapAt(world, child->Owner())) return true;
                }
            }
        }
    }
    if (!played_) played_ = Tap(world, sight, "BattleUI/Shop/Panel/Play");
    return true;
}

}  // namespace app
