#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/Vector.h"

namespace engine {

// Triangles as plain arrays: environment pieces for collision and for the navigation bake.
// Three indices per triangle into vertices. Winding: a triangle's front is the side from which
// its corners run clockwise (the game's left-handed convention); a floor whose corners run
// clockwise seen from above faces up. Collision treats both sides alike; the navigation bake
// walks on front faces only.
struct TriangleMesh {
    std::vector<Vec3> vertices;            // metres, in the owner's local space
    std::vector<std::uint32_t> triangles;  // 3 indices a triangle

    std::size_t TriangleCount() const { return triangles.size() / 3; }

    // Empty when the mesh can be used; otherwise what is wrong with it: no triangles, an index
    // count that is not a multiple of 3, an index past the vertices, a coordinate that is not a
    // finite number, or only triangles of zero area.
    std::string Problem() const;
};

}  // namespace engine
