/*
 * Copies the box's fields, unscaled, into a ColliderShape and registers the same fields, plus the
 * inherited isTrigger, under their names with FieldBuilder.
 */
#include "engine/physics/BoxCollider.h"

#include "engine/core/Fields.h"

namespace engine {

ColliderShape BoxCollider::Shape() const {
    ColliderShape shape;
    shape.kind = ColliderShape::Kind::Box;
    shape.center = center;
    shape.size = size;
    return shape;
}

void BoxCollider::DeclareFields(FieldBuilder<BoxCollider>& fields) {
    fields.Add("isTrigger", &BoxCollider::isTrigger)
        .Add("center", &BoxCollider::center)
        .Add("size", &BoxCollider::size);
}

}  // namespace engine
