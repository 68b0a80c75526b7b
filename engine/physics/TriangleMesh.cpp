/*
 * Tests a mesh in a fixed order and returns the first problem found, so each later test can rely
 * on the earlier ones having passed.
 */
#include "engine/physics/TriangleMesh.h"

#include <cmath>

namespace engine {

std::string TriangleMesh::Problem() const {
    if (triangles.empty()) return "the mesh has no triangles";
    // Keeps i + 1 and i + 2 inside the array in the triangle loop below.
    if (triangles.size() % 3 != 0) {
        return "the mesh has " + std::to_string(triangles.size()) + " indices, not a multiple of 3";
    }
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        const Vec3& v = vertices[i];
        if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z)) {
            return "vertex " + std::to_string(i) + " is not a finite point";
        }
    }
    bool anyArea = false;
    for (std::size_t i = 0; i < triangles.size(); i += 3) {
        // All three indices are checked before any of them is used to look up a corner.
        for (std::size_t k = 0; k < 3; ++k) {
            if (triangles[i + k] >= vertices.size()) {
                return "triangle " + std::to_string(i / 3) + " names vertex " +
                       std::to_string(triangles[i + k]) + " of " + std::to_string(vertices.size());
            }
        }
        // The cross product's length is twice the triangle's area, hence 2e-12 for a limit of
        // 1e-12. One triangle above it is enough; slivers beside it are tolerated.
        const Vec3& a = vertices[triangles[i]];
        const Vec3& b = vertices[triangles[i + 1]];
        const Vec3& c = vertices[triangles[i + 2]];
        // 1e-12 m² of area: below it a triangle is a sliver no cast can hit reliably.
        if (glm::length(glm::cross(b - a, c - a)) > 2e-12f) anyArea = true;
    }
    if (!anyArea) return "every triangle of the mesh has zero area";
    return {};
}

}  // namespace engine
