/*
 * Builds the level rows from the catalogue and the save, and turns a click on an open row into a
 * delayed scene change. Start takes the catalogue from the cross-scene state before Populate reads
 * it. Populate binds each open row to ClickButton, which records the chosen level and then
 * schedules LoadingScene by its operation name.
 */
#include "game/frontend/MenuList.h"

#include <string>

#include "engine/audio/AudioCodecs.h"
#include "engine/audio/SoundPlayer.h"
#include "engine/core/Fields.h"
#include "engine/core/World.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiNavigation.h"
#include "engine/ui/UiText.h"
#include "game/data/Levels.h"
#include "game/data/PlayerDatabase.h"
#include "game/frontend/ListRows.h"
#include "game/frontend/MenuItemUI.h"
#include "game/services/CrossScene.h"

namespace game {
namespace {

// Switches the object that owns the image, not just the image; an unset reference is skipped.
void Show(const engine::Ref<engine::UiImage>& image, bool shown) {
    if (engine::UiImage* element = image.Get()) element->Owner().SetActive(shown);
}

}  // namespace

void MenuList::DeclareFields(engine::FieldBuilder<MenuList>& f) {
    f.Add("prefabItem", &MenuList::prefabItem)
        .Add("listRoot", &MenuList::listRoot)
        .Add("audioSource", &MenuList::audioSource)
        .Add("clickSound", &MenuList::clickSound)
        .Add("lockedButtonColor", &MenuList::lockedButtonColor)
        .Add("lockedTitleColor", &MenuList::lockedTitleColor)
        .Add("lockedText", &MenuList::lockedText)
        .Add("openText", &MenuList::openText)
        .Add("wonText", &MenuList::wonText);
}

RowFiller::Plan MenuList::PlannedRows() const {
    // Without a catalogue the plan counts 0 rows, so it can be asked for before Start.
    return {listRoot.Raw(), &prefabItem, menuDataBase ? menuDataBase->levels.size() : 0};
}

void MenuList::DeclareOperations(engine::OperationList::Builder<MenuList>& ops) {
    // ClickButton schedules this operation by the same string, so the two must change together.
    ops.Add("LoadingScene", &MenuList::LoadingScene);
    AddLinkOperations(ops);
}

bool MenuList::IsUnlocked(const PlayerData& data, int position) {
    return position == 0 || data.levels.ContainsKey(position);
}

bool MenuList::IsWon(const PlayerData& data, int position, int levelCount) {
    // With 10 levels, position 3 is won once key 4 exists; position 9 has no level after it, so
    // data.win decides.
    return position + 1 < levelCount ? data.levels.ContainsKey(position + 1) : data.win;
}

void MenuList::Start() {
    // Without a cross-scene state, menuDataBase keeps the value it had.
    if (const CrossScene* crossScene = CrossScene::Instance()) menuDataBase = crossScene->levelConfig;
    Populate();
}

void MenuList::Populate() {
    // A missing catalogue counts as 0 rows, so the loop below never reaches into it.
    const std::size_t count = menuDataBase == nullptr ? 0 : menuDataBase->levels.size();
    const PlayerData& data = PlayerDatabase::instance()->playerData;
    const std::vector<MenuItemUI*> rows = RebuildRows<MenuItemUI>(GetWorld(), *listRoot, prefabItem, count);
    // The keys start on the first level, whatever buttons sit above the list.
    if (auto* navigation = Owner().GetComponent<engine::UiNavigation>();
        navigation != nullptr && !rows.empty()) {
        navigation->defaultButton = rows.front()->button.Get();
    }
    for (std::size_t i = 0; i < rows.size(); ++i) {
        MenuItemUI& row = *rows[i];
        const int position = static_cast<int>(i);
        // Titles count from 1 while positions and save keys count from 0: position 0 reads "Level
        // 1".
        row.title->text = "Level " + std::to_string(position + 1);
        const bool open = IsUnlocked(data, position);
        if (engine::UiText* status = row.status.Get()) {
            // The locked test goes first because IsWon looks only at the next key: with keys 1 and
            // 4 alone, position 3 is locked although IsWon would be true for it.
            status->text = !open                                            ? lockedText
                           : IsWon(data, position, static_cast<int>(count)) ? wonText
                                                                            : openText;
        }
        if (open) {
            Show(row.lockIcon, false);
            Show(row.checkIcon, true);
            const LevelConfigProperties* entry = &menuDataBase->levels[i];
            // The catalogue lives as long as the menu holds it, so the entry stays put.
            row.button->onClick.Add([this, entry] { ClickButton(*entry); });
        } else {
            // A locked row also gets no click handler, so it has no path to ClickButton.
            row.button->interactable = false;
            if (engine::UiImage* image = row.button->Target()) image->color = lockedButtonColor;
            Show(row.checkIcon, false);
            row.title->color = lockedTitleColor;
        }
    }
    // The keys start on the levels, not on the buttons above them (the settings).
    auto* navigation = Owner().GetComponent<engine::UiNavigation>();
    if (navigation != nullptr && navigation->defaultButton.Get() == nullptr && !rows.empty())
        navigation->defaultButton = rows.front()->button;
}

void MenuList::ClickButton(const LevelConfigProperties& m) {
    if (engine::SoundPlayer* player = audioSource.Get()) player->PlayOneShot(clickSound, 1.0f);
    // The level is recorded before the scene change is scheduled, so it is in place when "Loading"
    // opens. It is the entry's own levelIndex, not the row's position.
    if (CrossScene* crossScene = CrossScene::Instance()) crossScene->setLevelWillLoad(m.levelIndex);
    CallLater("LoadingScene", 0.25f);
}

void MenuList::LoadingScene() {
    GetWorld().LoadNow("Loading");
}

}  // namespace game
