#pragma once

#include <vector>

#include "engine/math/Vector.h"

namespace engine {

// A baked navigation mesh: Detour tiles on a square grid in x and z.
struct NavMeshData {
    Vec3 origin{0.0f};                              // world corner of tile (0, 0), metres
    float tileSize = 0.0f;                          // tile edge along x and z, metres
    int maxTiles = 0;                               // tile grid cells
    int maxPolygons = 0;                            // most polygons in one tile
    std::vector<std::vector<unsigned char>> tiles;  // Detour tile data; each names its grid cell

    bool Empty() const { return tiles.empty(); }
};

}  // namespace engine
