#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/Vector.h"

namespace engine {

class Collider;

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

}  // namespace engine
