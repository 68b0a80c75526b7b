/*
 * Writes lives, coins, charges and the level into the battle's texts and reports what is visible
 * of them. Charges are compared with the save each frame, while the other values change when their
 * update methods are called. The charge counts last shown are cached, so that texts and icons are
 * touched only after a change.
 */
#include "game/frontend/HUD.h"

#include <string>

#include "engine/core/Fields.h"
#include "engine/core/Report.h"
#include "engine/core/World.h"
#include "engine/ui/UiText.h"
#include "game/battle/GameControl.h"
#include "game/data/PlayerDatabase.h"
#include "game/player/PlayerController.h"
#include "game/services/CrossScene.h"

namespace game {

void HUD::DeclareFields(engine::FieldBuilder<HUD>& f) {
    f.Add("txtLive", &HUD::txtLive)
        .Add("txtCoins", &HUD::txtCoins)
        .Add("txtLightning", &HUD::txtLightning)
        .Add("txtThunder", &HUD::txtThunder)
        .Add("iconLightning", &HUD::iconLightning)
        .Add("iconThunder", &HUD::iconThunder)
        .Add("txtLevel", &HUD::txtLevel);
}

namespace {
// An unset reference is skipped, so a HUD may leave out any of its texts.
void Write(const engine::Ref<engine::UiText>& text, std::string value) {
    if (engine::UiText* element = text.Get()) element->text = std::move(value);
}

// What a player sees of a text: nothing while it is hidden.
nlohmann::json Shown(const engine::Ref<engine::UiText>& text) {
    const engine::UiText* element = text.Get();
    // The nullptr becomes a JSON null, which keeps a hidden or absent text distinct from a visible
    // empty one.
    if (element == nullptr || !element->IsActiveAndEnabled()) return nullptr;
    return element->text;
}

// A charge counter: hidden with its icon at 0 or less, the count shown otherwise.
void ShowCharges(int charges, const engine::Ref<engine::Transform>& icon,
                 const engine::Ref<engine::UiText>& text) {
    engine::Transform* iconTransform = icon.Get();
    // Only the icon's object is switched off here; the text keeps its last string until a positive
    // count is written.
    if (charges <= 0) {
        if (iconTransform != nullptr) iconTransform->Owner().SetActive(false);
        return;
    }
    if (iconTransform != nullptr) iconTransform->Owner().SetActive(true);
    Write(text, std::to_string(charges));
}

// Points into the live database, so callers fetch it anew for each use and do not keep it.
const PlayerData* SaveData() {
    const PlayerDatabase* database = PlayerDatabase::instance();
    return database == nullptr ? nullptr : &database->playerData;
}
}  // namespace

void HUD::Start() {
    // The controller has started (it runs first), so its player is the hero.
    if (const GameControl* control = GameControl::Instance(); control != nullptr && control->player) {
        UpdateLives(control->player->health);
    }
    // Called directly, so the first display does not depend on what the cached counts start with.
    UpdateThunderUI();
    UpdateLightingUI();
    if (const CrossScene* crossScene = CrossScene::Instance()) UpdateLevelText(crossScene->currentLevelIndex);

    // The report section can be asked for long after Start, so the function holds a Ref and not
    // this. Once the HUD is gone, Get gives nullptr and the section is an empty object.
    engine::Ref<HUD> self(this);
    GetWorld().GetService<engine::Report>().SetSection("hud", [self] {
        nlohmann::json hud = nlohmann::json::object();
        const HUD* shown = self.Get();
        if (shown == nullptr) return hud;
        hud["lives"] = Shown(shown->txtLive);
        hud["coins"] = Shown(shown->txtCoins);
        hud["lightning"] = Shown(shown->txtLightning);
        hud["thunder"] = Shown(shown->txtThunder);
        hud["level"] = Shown(shown->txtLevel);
        return hud;
    });
}

void HUD::UpdateLives(int lives) {
    // Three lives read "3x".
    Write(txtLive, std::to_string(lives) + "x");
}

void HUD::UpdateCoins(int coins) {
    Write(txtCoins, std::to_string(coins));
}

void HUD::UpdateLightingUI() {
    const PlayerData* data = SaveData();
    if (data == nullptr) return;
    ShowCharges(data->lightning, iconLightning, txtLightning);
    // Caches the saved value as it is, even at 0 or below, so that Update finds it equal and does
    // not redo the counter every frame.
    shownLightning_ = data->lightning;
}

void HUD::UpdateThunderUI() {
    const PlayerData* data = SaveData();
    if (data == nullptr) return;
    ShowCharges(data->thunder, iconThunder, txtThunder);
    shownThunder_ = data->thunder;
}

void HUD::Update() {
    // The counters follow the save data, whoever spent or bought the charge.
    const PlayerData* data = SaveData();
    // Without a save, the counters keep what they last showed.
    if (data == nullptr) return;
    if (data->lightning != shownLightning_) UpdateLightingUI();
    if (data->thunder != shownThunder_) UpdateThunderUI();
}

void HUD::UpdateLevelText(int levelIndex) {
    const CrossScene* crossScene = CrossScene::Instance();
    const int count = crossScene == nullptr ? 0 : crossScene->levelCount;
    // The index counts from 0 and the display from 1: index 4 of 20 levels reads "Level 5/20".
    // Without a cross-scene state the total reads 0.
    Write(txtLevel, "Level " + std::to_string(levelIndex + 1) + "/" + std::to_string(count));
}

}  // namespace game
