#include "game/frontend/Loading.h"

#include <algorithm>

#include "engine/core/Fields.h"
#include "engine/core/SceneLoad.h"
#include "engine/core/World.h"
#include "engine/ui/UiImage.h"
#include "game/frontend/AdsRequests.h"
#include "game/services/CrossScene.h"

namespace game {
namespace {

constexpr double kTimeTolerance = 1e-6;  // s

// A case-sensitive match anywhere in the name, so "Level2" counts too.
bool NamesTheBattle(const std::string& name) {
    return name.find("Level") != std::string::npos;
}

}  // namespace

void Loading::DeclareFields(engine::FieldBuilder<Loading>& f) {
    f.Add("progressBar", &Loading::progressBar)
        .Add("sceneName", &Loading::sceneName)
        .Add("maxFill", &Loading::maxFill)
        .Add("minShowSeconds", &Loading::minShowSeconds);
}

void Loading::Start() {
    StartSequence(LoadNextScene(sceneName));
    if (CrossScene* crossScene = CrossScene::Instance(); crossScene != nullptr && NamesTheBattle(sceneName)) {
        crossScene->canShowBanner = false;
    }
}

engine::Sequence Loading::LoadNextScene(std::string name) {
    if (NamesTheBattle(name)) {
        if (AdsRequests* ads = CurrentAds()) ads->HideBanner();
    }
    // Held until the tip has been up long enough; a load that takes longer switches as it ends.
    const double shownAt = GetWorld().GetTime().gameTime;
    const bool hold = minShowSeconds > 0.0f;
    asyncOperation = GetWorld().LoadInBackground(name, !hold);
    while (!asyncOperation->IsDone()) {
        const float loaded = asyncOperation->Progress() / maxFill;
        const double elapsed = GetWorld().GetTime().gameTime - shownAt;
        // The tolerance keeps a fixed step's sum of frames from missing the hold's last frame.
        const bool shownLongEnough = !hold || elapsed + kTimeTolerance >= minShowSeconds;
        const float shown = shownLongEnough ? 1.0f : static_cast<float>(elapsed / minShowSeconds);
        progressBar->fillAmount = std::min(loaded, shown);
        if (hold && loaded >= 1.0f && shownLongEnough) asyncOperation->SetAllowActivation(true);
        co_await engine::NextFrame{};
    }
}

}  // namespace game
