/*
 * Gives the mounted enemy the shared enemy tables plus two collider fields, and replaces the
 * collider shutdown that EnemyAI::Die calls.
 */
#include "game/enemies/CavalryAI.h"

#include "engine/core/Fields.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"

namespace game {

void CavalryAI::DeclareOperations(engine::OperationList::Builder<CavalryAI>& ops) {
    DeclareEnemyOperations(ops);
}

void CavalryAI::DeclareFields(engine::FieldBuilder<CavalryAI>& f) {
    DeclareEnemyFields(f);
    f.Add("wolfCollider", &CavalryAI::wolfCollider).Add("orcCollider", &CavalryAI::orcCollider);
}

// Each reference is checked separately, so a missing one does not leave the other enabled.
void CavalryAI::TurnOfCollider() {
    if (engine::BoxCollider* wolf = wolfCollider.Get()) wolf->SetEnabled(false);
    if (engine::CapsuleCollider* rider = orcCollider.Get()) rider->SetEnabled(false);
}

}  // namespace game
