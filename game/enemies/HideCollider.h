#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class SphereCollider;
template <class C>
class FieldBuilder;
}  // namespace engine

namespace game {

// A blast that can hurt only as it goes off: its collider is switched off 0.15 s after it
// starts, and its start plays the battle's blast cue (which sounds at most once per 3.5 s).
class HideCollider : public engine::BehaviourOf<HideCollider> {
public:
    engine::Ref<engine::SphereCollider> wCollider;

    void HideWeaponCollider();

    static void DeclareOperations(engine::OperationList::Builder<HideCollider>& ops);
    static void DeclareFields(engine::FieldBuilder<HideCollider>& fields);

protected:
    void Start() override;
    // Only counted for the run report: the hero's own hit test decides what a touch costs.
    void OnTriggerContact(engine::Collider& other) override;
};

}  // namespace game
