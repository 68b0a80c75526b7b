#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/Vector.h"
#include "engine/nav/NavBakeResult.h"
#include "engine/nav/NavBakeSettings.h"

namespace engine {

// Bakes a navigation mesh from world-space triangles (Recast), as Detour mesh data. Synchronous;
// one bake per builder call, no state kept between Build calls other than the added input.
class NavMeshBuilder {
public:
    // Triangles (3 indices each) that may be walked on where their front faces up within the
    // slope limit (clockwise seen from above, as TriangleMesh); walkable false: they only block.
    void AddTriangles(const std::vector<Vec3>& vertices, const std::vector<std::uint32_t>& triangles,
                      bool walkable);
    // A convex solid obstacle: where it stands taller than the climb, its footprint (the hull
    // of its vertices seen from above) is cut out of the mesh, so no island forms inside it.
    void AddObstacleVolume(const std::vector<Vec3>& vertices);

    // Fills data with a Detour navigation mesh; on failure says why and leaves data empty.
    NavBakeResult Build(const NavBakeSettings& settings, std::vector<unsigned char>& data) const;

private:
    std::vector<float> vertices_;  // x, y, z
    std::vector<int> walkable_;    // 3 indices a triangle
    std::vector<int> blocking_;
    std::vector<std::vector<Vec3>> volumes_;
};

}  // namespace engine
