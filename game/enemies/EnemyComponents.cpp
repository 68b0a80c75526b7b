#include "game/enemies/EnemyComponents.h"

#include "engine/anim/AnimComponents.h"
#include "engine/anim/StateHookRegistry.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/nav/NavComponents.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/render/RenderComponents.h"
#include "game/effects/EffectComponents.h"
#include "game/enemies/ArrowProjectTile.h"
#include "game/enemies/CavalryAI.h"
#include "game/enemies/ChargeAction.h"
#include "game/enemies/EnemyAI.h"
#include "game/enemies/EnemyHealthBar.h"
#include "game/enemies/HideCollider.h"
#include "game/enemies/ProjectTile.h"
#include "game/enemies/ThrowingAction.h"
#include "game/enemies/ThrowingSMB.h"
#include "game/enemies/ThrowingWeapon.h"
#include "game/enemies/TriggerProjectTile.h"

namespace game {

void RegisterEnemyComponents() {
    // What the templates name besides the enemies' own; types that clips animate come before the
    // animation module. Registering twice does nothing.
    engine::RegisterPhysicsComponents();
    engine::RegisterNavComponents();
    engine::RegisterRenderComponents();
    engine::RegisterAnimComponents();
    RegisterEffectComponents();  // the fire pot's trail
    auto& registry = engine::ComponentRegistry::Instance();
    registry.Register<EnemyAI>("EnemyAI");
    registry.Register<CavalryAI>("CavalryAI");
    registry.Register<ChargeAction>("ChargeAction");
    registry.Register<ThrowingAction>("ThrowingAction");
    registry.Register<ThrowingWeapon>("ThrowingWeapon");
    registry.Register<TriggerProjectTile>("TriggerProjectTile");
    registry.Register<ProjectTile>("ProjectTile");
    registry.Register<ArrowProjectTile>("ArrowProjectTile");
    registry.Register<HideCollider>("HideCollider");
    registry.Register<EnemyHealthBar>("EnemyHealthBar");
    // Before any controller file that names it is read.
    engine::StateHookRegistry::Instance().Register<ThrowingSMB>("ThrowingSMB");
}

}  // namespace game
