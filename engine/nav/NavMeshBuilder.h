#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/Vector.h"
#include "engine/nav/NavBakeResult.h"
#include "engine/nav/NavBakeSettings.h"
#include "engine/nav/NavMeshData.h"

namespace engine {

// Bakes a navigation mesh from world-space triangles (Recast), as Detour tiles. Synchronous: the
// tiles are built on a few threads and Build returns when all are done. No state is kept
// between Build calls other than the added input.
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
    NavBakeResult Build(const NavBakeSettings& settings, NavMeshData& data) const;
    // A hash of the added input and the settings: equal keys, one mesh. For a bake done ahead
    // (NavBakeCache), found again by the bake that would otherwise run.
    std::uint64_t InputKey(const NavBakeSettings& settings) const;

private:
    struct TileInput;
    struct TileOutput {
        std::vector<unsigned char> data;  // empty: nothing walkable in the tile
        int polygons = 0;
        int vertices = 0;
        std::string error;
    };
    static TileOutput BuildTile(const TileInput& input, int tileX, int tileZ);

    std::vector<float> vertices_;  // x, y, z
    std::vector<int> walkable_;    // 3 indices a triangle
    std::vector<int> blocking_;
    std::vector<std::vector<Vec3>> volumes_;
};

}  // namespace engine
