#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/math/Vector.h"

namespace engine {

class Collider;
class SceneObject;

// One solid collider as world-space triangles, for the navigation bake. Boxes give their
// 12 triangles; spheres and capsules their bounding box in their own frame; meshes their own
// triangles. Winding as in TriangleMesh: clockwise seen from outside.
struct ColliderGeometry {
    const Collider* collider = nullptr;
    int layer = 0;
    bool convex = false;                   // a box, sphere or capsule: its vertices bound a convex solid
    std::vector<Vec3> vertices;            // world space, metres
    std::vector<std::uint32_t> triangles;  // 3 indices a triangle
};

// The geometry PhysicsWorld::GatherGeometry(layerMask) will give for the solid colliders of an
// instance of the template `root` made at the root of the scene by Instantiate(root, position,
// rotation), in the order it will give them: for a bake ahead of making the instance. The
// template is only read. Box and mesh colliders only: nullopt when another solid shape takes
// part (a sphere's or capsule's box comes from the physics library's built shape). `collider`
// points into the template.
std::optional<std::vector<ColliderGeometry>> TemplateGeometry(const SceneObject& root, const Vec3& position,
                                                              const Quat& rotation, std::uint32_t layerMask);

}  // namespace engine
