/*
 * Opens and closes the battle's panels and keeps the controls in step with them. There is no
 * separate record of which panel is open: AnyPanelOpen asks the scene objects, so a method that
 * shows or hides a panel must call RefreshControls afterwards, which hides the touch controls and
 * pause button and silences the hero's input while a panel is up. LoadScene picks what follows the
 * battle, and a "panels" report section tells what the player sees.
 */
#include "game/frontend/UIControl.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <iostream>
#include <nlohmann/json.hpp>

#include "engine/core/Fields.h"
#include "engine/core/Report.h"
#include "engine/core/World.h"
#include "engine/input/ControlPath.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/AppLifecycle.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiText.h"
#include "game/battle/GameControl.h"
#include "game/data/Levels.h"
#include "game/frontend/AdsRequests.h"
#include "game/frontend/HUD.h"
#include "game/frontend/OutcomeBanner.h"
#include "game/frontend/Revival.h"
#include "game/frontend/ShopUIList.h"
#include "game/player/PlayerController.h"
#include "game/services/CrossScene.h"

namespace game {

void UIControl::DeclareFields(engine::FieldBuilder<UIControl>& f) {
    f.Add("hud", &UIControl::hud)
        .Add("shopUI", &UIControl::shopUI)
        .Add("revivalUI", &UIControl::revivalUI)
        .Add("indicatorUI", &UIControl::indicatorUI)
        .Add("shopReplayIcon", &UIControl::shopReplayIcon)
        .Add("buttonPlay", &UIControl::buttonPlay)
        .Add("shopPanel", &UIControl::shopPanel)
        .Add("shopPausePanel", &UIControl::shopPausePanel)
        .Add("pauseUI", &UIControl::pauseUI)
        .Add("buttonPause", &UIControl::buttonPause)
        .Add("buttonResume", &UIControl::buttonResume)
        .Add("battleControls", &UIControl::battleControls)
        .Add("outcomeBanner", &UIControl::outcomeBanner);
}

namespace {
// An empty reference is passed over, so a scene may leave a panel out.
void SetShown(const engine::Ref<engine::Transform>& root, bool shown) {
    if (engine::Transform* transform = root.Get()) transform->Owner().SetActive(shown);
}

// Asks for the whole chain of parents: a panel switched on under a hidden parent counts as closed.
bool IsShown(const engine::Ref<engine::Transform>& root) {
    const engine::Transform* transform = root.Get();
    return transform != nullptr && transform->Owner().ActiveInHierarchy();
}

// A JSON null means the text is not on screen, which keeps it apart from a text that is shown but
// blank.
nlohmann::json ShownText(const engine::Ref<engine::UiText>& text) {
    const engine::UiText* element = text.Get();
    if (element == nullptr || !element->IsActiveAndEnabled()) return nullptr;
    return element->text;
}

nlohmann::json Stock(const ShopUIList* shop) {
    if (shop == nullptr) return nullptr;
    return {{"lightning", ShownText(shop->textInventoryLighting)},
            {"thunder", ShownText(shop->textInventoryThunder)},
            {"coins", ShownText(shop->textInventoryCoins)}};
}
}  // namespace

// Looked up on each call and not cached. Null outside a battle, or when the battle's interface is
// of another type.
UIControl* UIControl::Current() {
    const GameControl* control = GameControl::Instance();
    return control == nullptr ? nullptr : dynamic_cast<UIControl*>(control->Ui());
}

void UIControl::Start() {
    if (engine::UiButton* play = buttonPlay.Get()) play->onClick.Add([this] { LoadScene(); });
    if (engine::UiButton* pause = buttonPause.Get()) pause->onClick.Add([this] { OpenPause(); });
    if (engine::UiButton* resume = buttonResume.Get()) resume->onClick.Add([this] { ClosePause(); });
    // Brings the controls in line with any panel the scene starts with open.
    RefreshControls();
    AddReportSection();
    // A battle the player turns away from waits for them behind the pause panel.
    interruptionHandle_ = GetWorld().GetService<engine::AppLifecycle>().onInterrupted.Add([this] {
        // With a panel already open, or another screen holding the keys, an interruption adds no
        // pause.
        if (!AnyPanelOpen() && !ScreenOnTop()) OpenPause();
    });
}

void UIControl::OnDestroy() {
    // The handler captured this, so it has to leave the signal before the object is gone.
    if (auto* lifecycle = GetWorld().FindService<engine::AppLifecycle>())
        lifecycle->onInterrupted.Remove(interruptionHandle_);
}

bool UIControl::ScreenOnTop() const {
    // A screen over the battle (an advertisement) takes the keys and the player's attention.
    return GetWorld().GetService<engine::UiSystem>().Navigator().HasKeys();
}

void UIControl::AddReportSection() {
    // Which panels a player sees and what they read, for the run report.
    engine::Ref<UIControl> self(this);
    // Runs whenever the report is read, perhaps after the hub is gone, so it goes through a Ref
    // and then yields an empty object.
    GetWorld().GetService<engine::Report>().SetSection("panels", [self] {
        nlohmann::json panels = nlohmann::json::object();
        const UIControl* hub = self.Get();
        if (hub == nullptr) return panels;
        panels["shop"] = IsShown(hub->shopUI);
        panels["revival"] = IsShown(hub->revivalUI);
        panels["indicator"] = IsShown(hub->indicatorUI);
        panels["pause"] = IsShown(hub->pauseUI);
        const OutcomeBanner* banner = hub->outcomeBanner.Get();
        const OutcomeBanner::Outcome outcome =
            banner == nullptr ? OutcomeBanner::Outcome::None : banner->Shown();
        panels["outcome"] = outcome == OutcomeBanner::Outcome::Victory  ? nlohmann::json("victory")
                            : outcome == OutcomeBanner::Outcome::Defeat ? nlohmann::json("defeat")
                                                                        : nlohmann::json(nullptr);
        const engine::Transform* revivalRoot = hub->revivalUI.Get();
        const Revival* revival =
            revivalRoot == nullptr ? nullptr : revivalRoot->Owner().GetComponent<Revival>();
        // The revival keys are present only while that panel is visible; a reader of the report
        // must expect them to be absent.
        if (revival != nullptr && IsShown(hub->revivalUI)) {
            panels["revivalCountdown"] = ShownText(revival->txtCountDown);
            // The price stands on the coins button, which hides when the balance falls short.
            if (const engine::UiText* price = revival->txtCoinRevival.Get())
                panels["revivalPrice"] = price->text;
            nlohmann::json buttons = nlohmann::json::array();
            for (const auto& [name, button] :
                 {std::pair{"coins", &revival->btnCoins}, std::pair{"ads", &revival->btnAds},
                  std::pair{"noThanks", &revival->btnNoThank}}) {
                // Lists the names of the buttons on screen, in the fixed order coins, ads,
                // noThanks.
                if (button->Get() != nullptr && (*button)->Owner().ActiveInHierarchy())
                    buttons.push_back(name);
            }
            panels["revivalButtons"] = buttons;
        }
        if (IsShown(hub->shopUI)) panels["shopStock"] = Stock(hub->shopPanel.Get());
        if (IsShown(hub->pauseUI)) panels["pauseStock"] = Stock(hub->shopPausePanel.Get());
        nlohmann::json requests = nlohmann::json::array();
        // Times are rounded to a millionth of a second: 12.3456789 is written as 12.345679.
        for (const SceneRequest& request : hub->sceneRequests_)
            requests.push_back({{"t", std::round(request.t * 1e6) / 1e6}, {"scene", request.scene}});
        panels["sceneRequests"] = requests;
        return panels;
    });
}

bool UIControl::PauseKeyHeld() const {
    // Escape or a phone's back button; the pad's start or back (select) button.
    static const std::array<engine::ControlId, 4> kKeys{
        *engine::ControlPath::Parse("<Keyboard>/escape"), *engine::ControlPath::Parse("<Keyboard>/back"),
        *engine::ControlPath::Parse("<Gamepad>/start"), *engine::ControlPath::Parse("<Gamepad>/select")};
    const auto& input = GetWorld().GetService<engine::InputSystem>();
    // One of the four is enough, and it counts as held once its value reaches the input system's
    // pressPoint.
    return std::any_of(kKeys.begin(), kKeys.end(),
                       [&input](engine::ControlId key) { return input.Read(key).x >= input.pressPoint; });
}

void UIControl::Update() {
    // The pause panel, when nothing else is open. A screen over the battle (an advertisement)
    // takes the keys: a press over it, or the one that closed it, is its own, not a pause.
    const bool held = PauseKeyHeld();
    // Acts only on the change from up to held, so a key kept down for many frames opens the panel
    // once.
    if (held && !pauseKeyHeld_ && !AnyPanelOpen() && !ScreenOnTop()) OpenPause();
    // Stored even when the press was not used. A key held since before a panel closed must be let
    // go and pressed again to pause.
    pauseKeyHeld_ = held;
}

void UIControl::ShowIndicator(bool show) {
    SetShown(indicatorUI, show);
    // The indicator counts as a panel, so the controls go and come back with it.
    RefreshControls();
}

void UIControl::OpenPause() {
    // The pause button and the interruption signal also come through here, so a second call while
    // paused changes nothing.
    if (AnyPanelOpen()) return;
    if (GameControl* control = GameControl::Instance()) control->GamePause(true);
    SetShown(pauseUI, true);
    RefreshControls();
}

void UIControl::ClosePause() {
    // Only the pause that goes with this panel is lifted. Without this test a stray call would
    // resume a game that the panel had not stopped.
    if (!IsShown(pauseUI)) return;
    SetShown(pauseUI, false);
    if (GameControl* control = GameControl::Instance()) control->GamePause(false);
    // Escape also closes the panel: the press that closed it must not open it again.
    pauseKeyHeld_ = PauseKeyHeld();
    RefreshControls();
}

// The outcome banner is not counted: by itself it neither hides the controls nor keeps the player
// from pausing.
bool UIControl::AnyPanelOpen() const {
    return IsShown(shopUI) || IsShown(revivalUI) || IsShown(pauseUI) || IsShown(indicatorUI);
}

void UIControl::RefreshControls() {
    if (!IsAlive()) return;
    const bool free = !AnyPanelOpen();
    if (!battleControls.empty()) {
        // Found by name at each call, so a root that joined the world later is switched too, as is
        // each further root of the same name.
        for (engine::SceneObject* root : GetWorld().Roots()) {
            if (root->Name() == battleControls) root->SetActive(free);
        }
    }
    if (engine::UiButton* pause = buttonPause.Get()) pause->Owner().SetActive(free);
    // Nor does the hero take keys behind a panel: the arrows and Enter walk and press its buttons.
    // A button still held when the panel goes needs a fresh press to act on the hero.
    const GameControl* control = GameControl::Instance();
    PlayerController* hero = control == nullptr ? nullptr : control->player.Get();
    if (hero != nullptr && hero->playerInput.Get()) {
        // A hero switched off keeps its input off, as its own OnDisable left it.
        if (free && hero->IsActiveAndEnabled()) {
            hero->playerInput.Get()->Enable();
        } else if (!free) {
            hero->playerInput.Get()->Disable();
        }
    }
}

void UIControl::RequestScene(const std::string& name) {
    engine::World& world = GetWorld();
    // Recorded before the check below, so the report also shows a request for a scene that could
    // not be loaded.
    sceneRequests_.push_back({world.GetTime().gameTime, name});
    if (world.Scenes().Find(name) == nullptr) {
        std::cerr << "kelm: the scene \"" << name << "\" is not part of this build; the battle stays\n";
        return;
    }
    world.LoadNow(name);
}

// A win moves on to the next level, or to the menu after the last. A loss, or a win without a
// CrossScene to hold the selection, goes to "Loading" with the selection untouched.
void UIControl::LoadScene() {
    const GameControl* control = GameControl::Instance();
    CrossScene* crossScene = CrossScene::Instance();
    if (control != nullptr && control->gameWin && crossScene != nullptr) {
        const int next = crossScene->currentLevelIndex + 1;
        const std::size_t count =
            crossScene->levelConfig == nullptr ? 0 : crossScene->levelConfig->levels.size();
        // With five levels, a win at index 3 selects level 4, while a win at index 4 gives 5, past
        // the end, and leads to the menu. A missing level list counts as empty and leads there
        // too.
        if (static_cast<std::size_t>(next) >= count) {
            RequestScene("Menu");
            return;
        }
        // Comes before the request below, so the new selection is in place when the "Loading"
        // scene starts.
        crossScene->setLevelWillLoad(next);
    }
    // After a loss the selection stands, so the same level is played again.
    RequestScene("Loading");
}

void UIControl::ShowOutcome(bool won) {
    // The coins are the last number given to UpdateCoins, so the final count has to arrive before
    // the outcome is shown.
    if (OutcomeBanner* banner = outcomeBanner.Get()) banner->Show(won, battleCoins_);
}

void UIControl::ShowShop() {
    // The banner makes way first, so the shop does not share the screen with it.
    if (OutcomeBanner* banner = outcomeBanner.Get()) banner->Hide();
    SetShown(shopUI, true);
    RefreshControls();
}
void UIControl::ShowRevival() {
    if (OutcomeBanner* banner = outcomeBanner.Get()) banner->Hide();
    SetShown(revivalUI, true);
    RefreshControls();
}
// Only asks the panel's Revival component and opens nothing. A missing panel, or one without that
// component, means no offer.
bool UIControl::OffersRevival() const {
    const engine::Transform* root = revivalUI.Get();
    const Revival* revival = root == nullptr ? nullptr : root->Owner().GetComponent<Revival>();
    return revival != nullptr && revival->OffersRevival();
}
void UIControl::ShowReplayIcon(bool show) {
    SetShown(shopReplayIcon, show);
}

void UIControl::HideBanner() {
    if (AdsRequests* ads = CurrentAds()) ads->HideBanner();
}

void UIControl::UpdateLives(int lives) {
    if (HUD* display = hud.Get()) display->UpdateLives(lives);
    // A life given back (a revival) undoes the defeat.
    OutcomeBanner* banner = outcomeBanner.Get();
    // Only a defeat is taken back: a victory banner stays whatever the number of lives, and an
    // update to 0 leaves the defeat standing.
    if (lives > 0 && banner != nullptr && banner->Shown() == OutcomeBanner::Outcome::Defeat) banner->Hide();
}

void UIControl::UpdateCoins(int coins) {
    // Kept even when there is no HUD, because ShowOutcome hands this number to the banner.
    battleCoins_ = coins;
    if (HUD* display = hud.Get()) display->UpdateCoins(coins);
}

}  // namespace game
