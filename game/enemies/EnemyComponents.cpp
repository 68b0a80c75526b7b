#include "game/enemies/EnemyComponents.h"

#include "engine/anim/AnimComponents.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/nav/NavComponents.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/render/RenderComponents.h"
#include "game/enemies/CavalryAI.h"
#include "game/enemies/EnemyAI.h"
#include "game/enemies/EnemyHealthBar.h"
#include "game/enemies/ThrowingAction.h"

namespace game {

void RegisterEnemyComponents() {
    // What the templates name besides the enemies' own; types that clips animate come before the
    // animation module. Registering twice does nothing.
    engine::RegisterPhysicsComponents();
    engine::RegisterNavComponents();
    engine::RegisterRenderComponents();
    engine::RegisterAnimComponents();
    auto& registry = engine::ComponentRegistry::Instance();
    registry.Register<EnemyAI>("EnemyAI");
    registry.Register<CavalryAI>("CavalryAI");
    registry.Register<ThrowingAction>("ThrowingAction");
    registry.Register<EnemyHealthBar>("EnemyHealthBar");
}

}  // namespace game
