#include "game/battle/BattleComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "game/battle/GameControl.h"
#include "game/player/PlayerController.h"

namespace game {

void RegisterBattleComponents() {
    auto& registry = engine::ComponentRegistry::Instance();
    registry.Register<GameControl>("GameControl");
    registry.Register<PlayerController>("PlayerController");
}

}  // namespace game
