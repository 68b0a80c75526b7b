#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
template <class C>
class FieldBuilder;
}

namespace game {

class ThrowingAction;

// On a thrown weapon: touching the hero (or his weapon) while it flies sends it back from where
// it touched.
class ThrowingWeapon : public engine::BehaviourOf<ThrowingWeapon> {
public:
    engine::Ref<ThrowingAction> throwingAction;  // the thrower's

    static void DeclareFields(engine::FieldBuilder<ThrowingWeapon>& fields);

protected:
    void OnTriggerContact(engine::Collider& other) override;
};

}  // namespace game
