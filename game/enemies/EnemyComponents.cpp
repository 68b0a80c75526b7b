#include "game/enemies/EnemyComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "game/enemies/CavalryAI.h"
#include "game/enemies/EnemyAI.h"
#include "game/enemies/EnemyHealthBar.h"
#include "game/enemies/ThrowingAction.h"

namespace game {

void RegisterEnemyComponents() {
    auto& registry = engine::ComponentRegistry::Instance();
    registry.Register<EnemyAI>("EnemyAI");
    registry.Register<CavalryAI>("CavalryAI");
    registry.Register<ThrowingAction>("ThrowingAction");
    registry.Register<EnemyHealthBar>("EnemyHealthBar");
}

}  // namespace game
