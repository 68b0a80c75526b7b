/*
 * Picks the launch scene from the save and prepares it in the background behind a progress bar.
 * Start makes the choice and begins the sequence, the sequence moves the bar once a frame, and
 * ActiveNextScene releases the held load through the shared asyncOperation.
 */
#include "game/frontend/FirstLoad.h"

#include "engine/core/Fields.h"
#include "engine/core/SceneLoad.h"
#include "engine/core/World.h"
#include "engine/ui/UiImage.h"
#include "game/data/PlayerDatabase.h"
#include "game/frontend/LaunchRule.h"
#include "game/services/CrossScene.h"

namespace game {

void FirstLoad::DeclareFields(engine::FieldBuilder<FirstLoad>& f) {
    f.Add("maxFill", &FirstLoad::maxFill).Add("progressBar", &FirstLoad::progressBar);
}

void FirstLoad::Start() {
    PlayerDatabase& database = PlayerDatabase::create();
    CrossScene* crossScene = CrossScene::Instance();
    const int levelCount = crossScene == nullptr || crossScene->levelConfig == nullptr
                               ? 0
                               : static_cast<int>(crossScene->levelConfig->levels.size());
    const LaunchChoice choice = ChooseLaunch(database.playerData, levelCount);
    // Stored before the load begins, so the level is already chosen whenever the scene switches
    // in.
    if (choice.level && crossScene != nullptr) crossScene->setLevelWillLoad(*choice.level);
    StartSequence(LoadNextScene(choice.scene));
}

engine::Sequence FirstLoad::LoadNextScene(std::string sceneName) {
    engine::UiImage& bar = *progressBar;
    bar.Owner().SetActive(true);
    asyncOperation = GetWorld().LoadInBackground(sceneName, false);
    while (!asyncOperation->IsDone()) {
        const float progress = asyncOperation->Progress();
        // Scales the held range to a full bar: with maxFill 0.9, a progress of 0.45 fills half.
        bar.fillAmount = progress / maxFill;
        if (progress == maxFill) bar.Owner().SetActive(false);
        co_await engine::NextFrame{};
    }
}

void FirstLoad::ActiveNextScene() {
    if (engine::UiImage* bar = progressBar.Get()) bar->color.a = 1.0f;
    // Before the load exists there is nothing to release, and the call is not remembered.
    if (asyncOperation) asyncOperation->SetAllowActivation(true);
}

}  // namespace game
