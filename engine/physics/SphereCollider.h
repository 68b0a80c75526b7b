#pragma once

#include "engine/core/Component.h"
#include "engine/physics/Collider.h"

namespace engine {

template <class C>
class FieldBuilder;

// A sphere around center, in the object's local space; its radius scales with the largest
// axis of the object's scale. radius and center may change while the game runs: the change
// takes effect at the next physics step, and a sphere that grows onto a collider it did not
// touch reports a new contact.
class SphereCollider : public ComponentOf<SphereCollider, Collider> {
public:
    Vec3 center{0.0f};    // metres, local space
    float radius = 0.5f;  // metres, > 0

    ColliderShape Shape() const override;
    static void DeclareFields(FieldBuilder<SphereCollider>& fields);
};

}  // namespace engine
