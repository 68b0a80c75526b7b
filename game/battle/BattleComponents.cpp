/*
 * Ties the content name "GameControl" to its class in the shared component registry.
 */
#include "game/battle/BattleComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "game/battle/GameControl.h"

namespace game {

void RegisterBattleComponents() {
    engine::ComponentRegistry::Instance().Register<GameControl>("GameControl");
}

}  // namespace game
