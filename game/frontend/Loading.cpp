/*
 * Runs the loading screen: Start launches a sequence that begins the background load and then
 * refreshes the bar once a frame until it is done.
 */
#include "game/frontend/Loading.h"

#include "engine/core/Fields.h"
#include "engine/core/SceneLoad.h"
#include "engine/core/World.h"
#include "engine/ui/UiImage.h"
#include "game/frontend/AdsRequests.h"
#include "game/services/CrossScene.h"

namespace game {
namespace {

// A case-sensitive match anywhere in the name, so "Level2" counts too.
bool NamesTheBattle(const std::string& name) {
    return name.find("Level") != std::string::npos;
}

}  // namespace

void Loading::DeclareFields(engine::FieldBuilder<Loading>& f) {
    f.Add("progressBar", &Loading::progressBar)
        .Add("sceneName", &Loading::sceneName)
        .Add("maxFill", &Loading::maxFill);
}

void Loading::Start() {
    StartSequence(LoadNextScene(sceneName));
    if (CrossScene* crossScene = CrossScene::Instance(); crossScene != nullptr && NamesTheBattle(sceneName)) {
        crossScene->canShowBanner = false;
    }
}

// The name is taken by value because the sequence outlives the call that started it.
engine::Sequence Loading::LoadNextScene(std::string name) {
    if (NamesTheBattle(name)) {
        if (AdsRequests* ads = CurrentAds()) ads->HideBanner();
    }
    asyncOperation = GetWorld().LoadInBackground(name, true);
    while (!asyncOperation->IsDone()) {
        // Scales progress so that maxFill is a full bar: 0.45 / 0.9 gives 0.5.
        progressBar->fillAmount = asyncOperation->Progress() / maxFill;
        co_await engine::NextFrame{};
    }
}

}  // namespace game
