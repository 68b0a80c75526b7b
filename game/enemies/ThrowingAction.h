#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector.h"

namespace engine {
class Animator;
class BoxCollider;
template <class C>
class FieldBuilder;
}  // namespace engine

namespace game {

// The far attack of an enemy that hurls its weapon straight ahead and catches it again. The
// weapon (propToSpin) leaves the hand, flies throwLong metres along the enemy's forward and
// back, each leg flyingTime seconds, spinning a fixed step each frame; EnemyAI stands still
// while weaponSpining is set. A weapon that touches the hero turns back early (ThrowingWeapon).
// A shield flies flat and is set upright again near the end; it fires no "Catch".
// Lives on the enemy's root beside EnemyAI and the Animator.
class ThrowingAction : public engine::BehaviourOf<ThrowingAction> {
public:
    engine::Ref<engine::Transform> propToSpin;     // the weapon that flies
    engine::Ref<engine::Transform> hand;           // holds it between throws
    engine::Ref<engine::Transform> characterRoot;  // the enemy's own, set at start; the weapon flies under it
    engine::Vec3 zeroPosition{0.0f};               // the weapon's pose in the hand, taken at start
    engine::Quat zeroRotation{1.0f, 0.0f, 0.0f, 0.0f};
    engine::Vec3 startPosition{0.0f};  // world point it leaves from and comes back to
    engine::Quat startRotation{1.0f, 0.0f, 0.0f, 0.0f};
    engine::Vec3 endPosition{0.0f};     // far end; the point of contact once it touched the hero
    bool forceBack = false;             // cuts the outward leg short; cleared at the next launch
    engine::SequenceHandle spinCO = 0;  // the last flight started
    float throwLong = 6.0f;             // m, the outward leg
    float flyingTime = 1.0f;            // s per leg
    bool shield = false;
    engine::Ref<engine::Animator> anim;               // found at start
    engine::Ref<engine::BoxCollider> weaponCollider;  // on only while the weapon is out
    bool weaponSpining = false;                       // the weapon is out: its thrower waits

    // Throws now; a flight already under way stops where it is and the new one leaves from there.
    void SpinWeapon();
    // The flight: out, back, into the hand.
    engine::Sequence StartSpin();

    static void DeclareOperations(engine::OperationList::Builder<ThrowingAction>& ops);
    static void DeclareFields(engine::FieldBuilder<ThrowingAction>& fields);

protected:
    void Start() override;

private:
    void Launch(engine::Transform& prop);
    void Finish(engine::Transform& prop);
    // The weapon is no longer out: its thrower decides again.
    void Land();
};

}  // namespace game
