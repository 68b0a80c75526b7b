/*
 * Builds a new shape from the current center and radius on each call, without applying scale, and
 * registers the fields by name, including the inherited isTrigger.
 */
#include "engine/physics/SphereCollider.h"

#include "engine/core/Fields.h"

namespace engine {

ColliderShape SphereCollider::Shape() const {
    ColliderShape shape;
    shape.kind = ColliderShape::Kind::Sphere;
    shape.center = center;
    shape.radius = radius;
    return shape;
}

void SphereCollider::DeclareFields(FieldBuilder<SphereCollider>& fields) {
    fields.Add("isTrigger", &SphereCollider::isTrigger)
        .Add("center", &SphereCollider::center)
        .Add("radius", &SphereCollider::radius);
}

}  // namespace engine
