#include "game/frontend/UIControl.h"

#include "engine/core/Fields.h"
#include "engine/core/Report.h"
#include "engine/core/World.h"
#include "engine/ui/UiButton.h"
#include "game/battle/GameControl.h"
#include "game/data/Levels.h"
#include "game/frontend/HUD.h"
#include "game/services/CrossScene.h"

namespace game {

void UIControl::DeclareFields(engine::FieldBuilder<UIControl>& f) {
    f.Add("hud", &UIControl::hud)
        .Add("shopUI", &UIControl::shopUI)
        .Add("revivalUI", &UIControl::revivalUI)
        .Add("indicatorUI", &UIControl::indicatorUI)
        .Add("shopReplayIcon", &UIControl::shopReplayIcon)
        .Add("buttonPlay", &UIControl::buttonPlay);
}

namespace {
void SetShown(const engine::Ref<engine::Transform>& root, bool shown) {
    if (engine::Transform* transform = root.Get()) transform->Owner().SetActive(shown);
}
}  // namespace

UIControl* UIControl::Current() {
    const GameControl* control = GameControl::Instance();
    return control == nullptr ? nullptr : dynamic_cast<UIControl*>(control->Ui());
}

void UIControl::Start() {
    if (engine::UiButton* play = buttonPlay.Get()) play->onClick.Add([this] { LoadScene(); });
    // Which panels a player sees, for the run report.
    engine::Ref<UIControl> self(this);
    GetWorld().GetService<engine::Report>().SetSection("panels", [self] {
        nlohmann::json panels = nlohmann::json::object();
        const UIControl* hub = self.Get();
        if (hub == nullptr) return panels;
        const auto shown = [](const engine::Ref<engine::Transform>& root) {
            const engine::Transform* transform = root.Get();
            return transform != nullptr && transform->Owner().ActiveInHierarchy();
        };
        panels["shop"] = shown(hub->shopUI);
        panels["revival"] = shown(hub->revivalUI);
        panels["indicator"] = shown(hub->indicatorUI);
        return panels;
    });
}

void UIControl::ShowIndicator(bool show) {
    SetShown(indicatorUI, show);
}

void UIControl::LoadScene() {
    engine::World& world = GetWorld();
    const GameControl* control = GameControl::Instance();
    CrossScene* crossScene = CrossScene::Instance();
    if (control != nullptr && control->gameWin && crossScene != nullptr) {
        const int next = crossScene->currentLevelIndex + 1;
        const std::size_t count =
            crossScene->levelConfig == nullptr ? 0 : crossScene->levelConfig->levels.size();
        if (static_cast<std::size_t>(next) >= count) {
            world.LoadNow("Menu");
            return;
        }
        crossScene->setLevelWillLoad(next);
    }
    // After a loss the selection stands, so the same level is played again.
    world.LoadNow("Loading");
}

void UIControl::ShowShop() {
    SetShown(shopUI, true);
}
void UIControl::ShowRevival() {
    SetShown(revivalUI, true);
}
void UIControl::ShowReplayIcon(bool show) {
    SetShown(shopReplayIcon, show);
}

void UIControl::UpdateLives(int lives) {
    if (HUD* display = hud.Get()) display->UpdateLives(lives);
}

void UIControl::UpdateCoins(int coins) {
    if (HUD* display = hud.Get()) display->UpdateCoins(coins);
}

}  // namespace game
