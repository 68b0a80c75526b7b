#pragma once

#include "engine/core/Component.h"
#include "engine/physics/Collider.h"

namespace engine {

template <class C>
class FieldBuilder;

// A box around center with edge lengths size, in the object's local space (scaled with it).
class BoxCollider : public ComponentOf<BoxCollider, Collider> {
public:
    Vec3 center{0.0f};  // metres, local space
    Vec3 size{1.0f};    // metres, every edge > 0

    ColliderShape Shape() const override;
    static void DeclareFields(FieldBuilder<BoxCollider>& fields);
};

}  // namespace engine
