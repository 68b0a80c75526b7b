#pragma once

#include "engine/core/Component.h"
#include "engine/physics/Collider.h"

namespace engine {

template <class C>
class FieldBuilder;

// An upright capsule (along the object's local y) around center. height runs from tip to tip;
// a height below 2 * radius gives a sphere. The radius scales with the larger of the object's
// x and z scale, the height with its y scale.
class CapsuleCollider : public ComponentOf<CapsuleCollider, Collider> {
public:
    Vec3 center{0.0f};    // metres, local space
    float radius = 0.5f;  // metres, > 0
    float height = 2.0f;  // metres, >= 0

    ColliderShape Shape() const override;
    static void DeclareFields(FieldBuilder<CapsuleCollider>& fields);
};

}  // namespace engine
