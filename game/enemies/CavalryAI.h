#pragma once

#include "engine/core/Ref.h"
#include "game/enemies/EnemyAI.h"

namespace engine {
class CapsuleCollider;
}

namespace game {

// A mounted enemy: a rider on a wolf, each with its own collider. It behaves as every enemy
// does; at death it switches off those two colliders instead of the body's capsule.
class CavalryAI : public engine::BehaviourOf<CavalryAI, EnemyAI> {
public:
    engine::Ref<engine::BoxCollider> wolfCollider;
    engine::Ref<engine::CapsuleCollider> orcCollider;  // the rider's

    void TurnOfCollider() override;

    static void DeclareOperations(engine::OperationList::Builder<CavalryAI>& ops);
    static void DeclareFields(engine::FieldBuilder<CavalryAI>& fields);
};

}  // namespace game
