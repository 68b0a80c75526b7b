#include "game/enemies/ThrowingWeapon.h"

#include "engine/core/Fields.h"
#include "engine/physics/Collider.h"
#include "game/enemies/ThrowingAction.h"

namespace game {

void ThrowingWeapon::DeclareFields(engine::FieldBuilder<ThrowingWeapon>& f) {
    f.Add("throwingAction", &ThrowingWeapon::throwingAction);
}

void ThrowingWeapon::OnTriggerContact(engine::Collider& other) {
    ThrowingAction* thrower = throwingAction.Get();
    if (thrower == nullptr || !thrower->weaponSpining || !other.Owner().TagContains("Player")) return;
    thrower->endPosition = GetTransform().Position();
    thrower->forceBack = true;
}

}  // namespace game
