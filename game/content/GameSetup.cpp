#include "game/content/GameSetup.h"

#include <stdexcept>

#include "engine/anim/AnimComponents.h"
#include "engine/audio/AudioComponents.h"
#include "engine/core/AssetPath.h"
#include "engine/core/World.h"
#include "engine/nav/NavComponents.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/RenderComponents.h"
#include "engine/ui/UiComponents.h"
#include "game/battle/BattleComponents.h"
#include "game/content/EnemyModels.h"
#include "game/content/EnvironmentKit.h"
#include "game/content/HeroTemplate.h"
#include "game/content/LevelScene.h"
#include "game/content/StartScene.h"
#include "game/data/DataComponents.h"
#include "game/services/CrossScene.h"
#include "game/services/ServiceComponents.h"

namespace game {

void RegisterContentTypes() {
    // Types whose fields clips animate come before the animation module.
    engine::RegisterPhysicsComponents();
    engine::RegisterNavComponents();
    engine::RegisterRenderComponents();
    engine::RegisterAudioComponents();
    engine::RegisterUiComponents();
    engine::RegisterAnimComponents();
    RegisterDataComponents();
    RegisterServiceComponents();
    RegisterBattleComponents();
    RegisterSceneryComponents();
}

void BuildCodeTemplates(engine::World& world) {
    BuildEnemyModels(world);
    BuildHeroTemplate(world);
}

void RegisterGame(engine::World& world, const Setup&) {
    RegisterContentTypes();

    // The layer contact matrix: which layers' colliders touch at all.
    world.GetService<engine::PhysicsWorld>().SetSettings(
        engine::PhysicsSettings::Load(engine::AssetPath("settings/physics.json")));

    LoadEnvironmentPieces(world);
    BuildCodeTemplates(world);

    world.Scenes().Register({kStartScene, BuildStartScene, {}});
    world.Scenes().Register({kLevelScene, BuildLevelScene, {}});
}

const char* FirstScene() { return kStartScene; }

void SelectLevel(engine::World&, int level) {
    CrossScene* crossScene = CrossScene::Instance();
    if (crossScene == nullptr) throw std::logic_error("no cross-scene state to select a level in");
    if (level < 0 || crossScene->levelConfig == nullptr ||
        level >= static_cast<int>(crossScene->levelConfig->levels.size())) {
        const int count = crossScene->levelConfig == nullptr ? 0 : static_cast<int>(crossScene->levelConfig->levels.size());
        throw std::invalid_argument("--level " + std::to_string(level) + ": the game has levels 0 to " +
                                    std::to_string(count - 1));
    }
    crossScene->setLevelWillLoad(level);
}

}  // namespace game
