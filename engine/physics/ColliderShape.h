#pragma once

#include "engine/math/Vector.h"

namespace engine {

struct TriangleMesh;

// What a collider asks the physics world to build, in the collider's local space (before the
// object's scale). The world compares it every step, so a changed radius or centre takes effect
// at the next physics step.
struct ColliderShape {
    enum class Kind { Box, Sphere, Capsule, Mesh };

    Kind kind = Kind::Box;
    Vec3 center{0.0f};                   // metres, local space; unused by meshes
    Vec3 size{1.0f};                     // box: full edge lengths, metres
    float radius = 0.5f;                 // sphere and capsule, metres
    float height = 2.0f;                 // capsule: tip to tip along local y, metres (at least 2 * radius)
    const TriangleMesh* mesh = nullptr;  // mesh: read when the collider is enabled

    bool operator==(const ColliderShape& other) const = default;

    // An upright capsule: the shape of capsule colliders and of character movers.
    static ColliderShape Capsule(const Vec3& center, float radius, float height) {
        ColliderShape shape;
        shape.kind = Kind::Capsule;
        shape.center = center;
        shape.radius = radius;
        shape.height = height;
        return shape;
    }
};

}  // namespace engine
