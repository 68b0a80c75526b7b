#include "game/content/StartScene.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/core/AssetPath.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Report.h"
#include "engine/core/World.h"
#include "game/content/LevelScene.h"
#include "game/data/LevelCatalogue.h"
#include "game/data/PlayerDatabase.h"
#include "game/data/SaveReport.h"
#include "game/services/CrossScene.h"

namespace game {
namespace {

// Goes on from the first scene to the battle at the highest unlocked level: what a launch
// does until the menus stand in front of the battle.
class StartupRoute : public engine::BehaviourOf<StartupRoute> {
protected:
    void Start() override {
        PlayerDatabase& database = *PlayerDatabase::instance();
        CrossScene* crossScene = CrossScene::Instance();
        if (crossScene == nullptr || crossScene->levelConfig == nullptr) return;
        const int unlocked = database.playerData.levels.Count();
        const int last = static_cast<int>(crossScene->levelConfig->levels.size()) - 1;
        crossScene->setLevelWillLoad(std::clamp(unlocked - 1, 0, last));
        GetWorld().LoadNow(kLevelScene);
    }
};

}  // namespace

void BuildStartScene(engine::World& world) {
    // The save data opens as the first scene starts, before anything reads it.
    PlayerDatabase::create();
    world.GetService<engine::Report>().SetSection("save", [] { return SaveReport(PlayerDatabase::instance()->playerData); });
    // Made once per run: a second start scene finds the instance and gives its copy up.
    if (CrossScene::Instance() == nullptr) {
        engine::SceneObject& state = world.CreateObject("CrossScene");
        auto& crossScene = state.AddComponent<CrossScene>();
        crossScene.UseCatalogue(
            LevelCatalogue::Load(engine::AssetPath("levels/catalogue.json"), world.Templates()));
    }
    world.CreateObject("Startup").AddComponent<StartupRoute>();
}

}  // namespace game
