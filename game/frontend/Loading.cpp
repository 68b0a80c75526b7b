#include "game/frontend/Loading.h"

#include "engine/core/Fields.h"
#include "engine/core/SceneLoad.h"
#include "engine/core/World.h"
#include "engine/ui/UiImage.h"
#include "game/services/CrossScene.h"

namespace game {
namespace {

bool NamesTheBattle(const std::string& name) {
    return name.find("Level") != std::string::npos;
}

// The ads manager is another module's behaviour: it is asked by the operation's name, so a run
// without one (or with one that shows no banner) goes on as before.
void HideBanner(CrossScene* crossScene) {
    if (crossScene == nullptr) return;
    if (auto* manager = dynamic_cast<engine::Behaviour*>(crossScene->adsManager.Get());
        manager != nullptr && manager->HasOperation("HideBanner")) {
        manager->CallOperation("HideBanner");
    }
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

engine::Sequence Loading::LoadNextScene(std::string name) {
    if (NamesTheBattle(name)) HideBanner(CrossScene::Instance());
    asyncOperation = GetWorld().LoadInBackground(name, true);
    while (!asyncOperation->IsDone()) {
        progressBar->fillAmount = asyncOperation->Progress() / maxFill;
        co_await engine::NextFrame{};
    }
}

}  // namespace game
