#pragma once

#include "engine/core/Behaviour.h"

namespace engine {
template <class C>
class FieldBuilder;
}

namespace game {

// The weapon throw of an enemy that hurls its weapon and catches it again. For now it holds
// what EnemyAI reads: whether the weapon is in the air, and how far a throw reaches (the path
// that must be clear before a far attack). The flight itself plugs in here later.
class ThrowingAction : public engine::BehaviourOf<ThrowingAction> {
public:
    bool weaponSpining = false;  // the weapon is in the air: its thrower stands and waits
    float throwLong = 8.0f;      // metres a throw travels

    static void DeclareFields(engine::FieldBuilder<ThrowingAction>& fields);
};

}  // namespace game
