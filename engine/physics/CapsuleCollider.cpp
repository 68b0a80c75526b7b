/*
 * Passes the capsule's fields unchanged to ColliderShape::Capsule, so a height below twice the
 * radius arrives there as set, and registers them with FieldBuilder.
 */
#include "engine/physics/CapsuleCollider.h"

#include "engine/core/Fields.h"

namespace engine {

ColliderShape CapsuleCollider::Shape() const {
    return ColliderShape::Capsule(center, radius, height);
}

void CapsuleCollider::DeclareFields(FieldBuilder<CapsuleCollider>& fields) {
    fields.Add("isTrigger", &CapsuleCollider::isTrigger)
        .Add("center", &CapsuleCollider::center)
        .Add("radius", &CapsuleCollider::radius)
        .Add("height", &CapsuleCollider::height);
}

}  // namespace engine
