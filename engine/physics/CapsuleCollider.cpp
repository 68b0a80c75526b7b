#include "engine/physics/CapsuleCollider.h"

#include "engine/core/Fields.h"

namespace engine {

ColliderShape CapsuleCollider::Shape() const {
    ColliderShape shape;
    shape.kind = ColliderShape::Kind::Capsule;
    shape.center = center;
    shape.radius = radius;
    shape.height = height;
    return shape;
}

void CapsuleCollider::DeclareFields(FieldBuilder<CapsuleCollider>& fields) {
    fields.Add("isTrigger", &CapsuleCollider::isTrigger)
        .Add("center", &CapsuleCollider::center)
        .Add("radius", &CapsuleCollider::radius)
        .Add("height", &CapsuleCollider::height);
}

}  // namespace engine
