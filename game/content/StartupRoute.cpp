/*
 * Picks a level index from the save's level count, stores it in the cross-scene state, then loads
 * the level scene.
 */
#include "game/content/StartupRoute.h"

#include <algorithm>

#include "engine/core/World.h"
#include "game/content/LevelScene.h"
#include "game/data/PlayerDatabase.h"
#include "game/services/CrossScene.h"

namespace game {

void StartupRoute::Start() {
    PlayerDatabase& database = *PlayerDatabase::instance();
    CrossScene* crossScene = CrossScene::Instance();
    if (crossScene == nullptr || crossScene->levelConfig == nullptr) return;
    const int unlocked = database.playerData.levels.Count();
    const int last = static_cast<int>(crossScene->levelConfig->levels.size()) - 1;
    // Indices start at 0: with 10 levels, a count of 3 gives 2, 0 gives 0 and 12 gives 9.
    crossScene->setLevelWillLoad(std::clamp(unlocked - 1, 0, last));
    GetWorld().LoadNow(kLevelScene);
}

}  // namespace game
