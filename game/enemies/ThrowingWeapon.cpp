/*
 * Steers a throw already in flight by writing to its ThrowingAction, whose StartSpin reads the
 * changed fields on its next step.
 */
#include "game/enemies/ThrowingWeapon.h"

#include "engine/core/Fields.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "game/enemies/FarAttackLog.h"
#include "game/enemies/ThrowingAction.h"

namespace game {

void ThrowingWeapon::DeclareFields(engine::FieldBuilder<ThrowingWeapon>& f) {
    f.Add("throwingAction", &ThrowingWeapon::throwingAction);
}

void ThrowingWeapon::OnTriggerContact(engine::Collider& other) {
    ThrowingAction* thrower = throwingAction.Get();
    if (thrower == nullptr || !thrower->weaponSpining || !other.Owner().TagContains("Player")) return;
    thrower->endPosition = GetTransform().Position();
    // Counted once per throw: forceBack stays set until the next launch, so further touches add
    // nothing.
    if (!thrower->forceBack) GetWorld().GetService<FarAttackLog>().TurnedBack();
    thrower->forceBack = true;
}

}  // namespace game
