/*
 * Turns gathered triangles and obstacle volumes into Detour tiles by way of Recast's voxel grid.
 * AddTriangles and AddObstacleVolume collect the input, and InputKey hashes it together with the
 * settings. Build checks the settings, lays one grid over the level and marks the walkable slopes
 * once; several threads then run BuildTile on separate squares, and the results are gathered in
 * tile order. The threads read the builder without a lock, so nothing may be added to it while
 * Build runs.
 */
#include "engine/nav/NavMeshBuilder.h"

#include "engine/core/Threads.h"

#include <DetourAlloc.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstddef>
#include <memory>
#include <string>
#include <thread>

namespace engine {
namespace {

constexpr unsigned short kWalkFlag = 1;      // the only polygon flag; the default query filter wants a flag
constexpr long long kMaxCells = 40'000'000;  // a bigger grid means a cell size far too small for the level
constexpr float kTileMetres = 24.0f;         // tile edge: tiles bake in parallel, each with a border
constexpr int kMaxTiles = 1 << 10;           // 32-bit polygon refs: 10 bits of tile, 12 of polygon
constexpr int kMaxThreads = 4;               // tile builders, the calling thread among them

// Keeps Recast's error messages for the bake result.
class BakeLog : public rcContext {
public:
    // Logging has to be switched on here, or rcContext would not call doLog.
    BakeLog() : rcContext(true) {}
    std::string errors;

protected:
    void doLog(const rcLogCategory category, const char* message, const int length) override {
        if (category != RC_LOG_ERROR) return;
        if (!errors.empty()) errors += "; ";
        // A negative length would turn into a huge size in the cast, hence the floor of 0.
        errors.append(message, static_cast<std::size_t>(std::max(0, length)));
    }
};

// Recast's objects must go back through their own free functions, not delete; the overloads let
// one deleter serve the five types.
struct RecastFree {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
    void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
    void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
    void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};
template <class T>
using RecastPtr = std::unique_ptr<T, RecastFree>;

NavBakeResult Fail(std::string error, const BakeLog& log) {
    NavBakeResult result;
    result.error = std::move(error);
    if (!log.errors.empty()) result.error += " (" + log.errors + ")";
    return result;
}

bool Finite(float v) {
    return std::isfinite(v);
}

// The convex hull of points seen from above (x, z), counter-clockwise; Andrew's monotone chain.
std::vector<Vec3> FootprintHull(std::vector<Vec3> points) {
    // The chain needs the points in order of x, with z settling ties.
    std::sort(points.begin(), points.end(),
              [](const Vec3& a, const Vec3& b) { return a.x != b.x ? a.x < b.x : a.z < b.z; });
    // Above zero when b lies to the left of the line from o to a. The loops drop the middle point
    // at zero or below, so points on a straight edge and duplicates go too: (0,0), (1,0), (2,0)
    // gives 0 and loses (1,0).
    auto cross = [](const Vec3& o, const Vec3& a, const Vec3& b) {
        return (a.x - o.x) * (b.z - o.z) - (a.z - o.z) * (b.x - o.x);
    };
    std::vector<Vec3> hull(2 * points.size());
    std::size_t k = 0;
    for (const Vec3& p : points) {
        while (k >= 2 && cross(hull[k - 2], hull[k - 1], p) <= 0.0f) --k;
        hull[k++] = p;
    }
    // The way back starts at the last point but one, since the last already ends the first chain;
    // lower keeps that chain from being popped. The points must not be empty, or size() - 1 would
    // wrap round; AddObstacleVolume's minimum of three sees to that.
    for (std::size_t i = points.size() - 1, lower = k + 1; i-- > 0;) {
        while (k >= lower && cross(hull[k - 2], hull[k - 1], points[i]) <= 0.0f) --k;
        hull[k++] = points[i];
    }
    // The way back ends on the starting point again, so the repeat is cut off: a square leaves k
    // at 5 and four corners.
    hull.resize(k > 1 ? k - 1 : k);
    return hull;
}

}  // namespace

void NavMeshBuilder::AddTriangles(const std::vector<Vec3>& vertices,
                                  const std::vector<std::uint32_t>& triangles, bool walkable) {
    // Indices count within the caller's own vertices and are shifted past those already stored:
    // with 4 stored, the caller's index 2 becomes 6.
    const int base = static_cast<int>(vertices_.size() / 3);
    for (const Vec3& v : vertices) vertices_.insert(vertices_.end(), {v.x, v.y, v.z});
    std::vector<int>& into = walkable ? walkable_ : blocking_;
    // One or two indices left over at the end make no triangle and are ignored.
    for (std::size_t i = 0; i + 2 < triangles.size(); i += 3) {
        if (triangles[i] >= vertices.size() || triangles[i + 1] >= vertices.size() ||
            triangles[i + 2] >= vertices.size()) {
            continue;  // a bad index never reaches Recast
        }
        into.insert(into.end(),
                    {base + static_cast<int>(triangles[i]), base + static_cast<int>(triangles[i + 1]),
                     base + static_cast<int>(triangles[i + 2])});
    }
}

void NavMeshBuilder::AddObstacleVolume(const std::vector<Vec3>& vertices) {
    // BuildTile takes front() of each volume, so an empty one must not be stored.
    if (vertices.size() >= 3) volumes_.push_back(vertices);
}

namespace {
// FNV-1a over the bytes of a run of plain values.
template <class T>
void Mix(std::uint64_t& hash, const T* values, std::size_t count) {
    // Works on raw bytes, so T must have no padding, and 0.0 and -0.0 give different hashes
    // although they compare equal.
    const auto* bytes = reinterpret_cast<const unsigned char*>(values);
    for (std::size_t i = 0; i < count * sizeof(T); ++i) {
        hash ^= bytes[i];
        hash *= 1099511628211ull;
    }
}
}  // namespace

// Depends on the order of the Add calls: the same triangles added in another order give another
// key, which costs a new bake but not a wrong mesh.
std::uint64_t NavMeshBuilder::InputKey(const NavBakeSettings& s) const {
    std::uint64_t hash = 14695981039346656037ull;
    const float settings[] = {s.agentRadius, s.agentHeight, s.agentClimb,
                              s.agentSlope,  s.cellSize,    s.cellHeight};
    Mix(hash, settings, std::size(settings));
    // The sizes too, so that the same numbers split differently give another key.
    const std::size_t sizes[] = {vertices_.size(), walkable_.size(), blocking_.size(), volumes_.size()};
    Mix(hash, sizes, std::size(sizes));
    Mix(hash, vertices_.data(), vertices_.size());
    Mix(hash, walkable_.data(), walkable_.size());
    Mix(hash, blocking_.data(), blocking_.size());
    for (const std::vector<Vec3>& volume : volumes_) {
        // The count goes in before the points, so that volumes of 3 and 5 points differ from two
        // of 4 with the same numbers.
        const std::size_t count = volume.size();
        Mix(hash, &count, 1);
        Mix(hash, volume.data(), volume.size());
    }
    return hash;
}

// Shared by the tile threads and only read by them. It refers to the builder rather than copying
// it, so it is good only for the length of one Build.
struct NavMeshBuilder::TileInput {
    const NavMeshBuilder& builder;
    rcConfig config;  // of the whole grid; a tile narrows its bounds
    NavBakeSettings settings;
    std::vector<unsigned char> walkableAreas;  // of walkable_, marked once for every tile
};

NavBakeResult NavMeshBuilder::Build(const NavBakeSettings& s, NavMeshData& data) const {
    data = {};
    BakeLog log;
    // The finite tests are needed besides the comparisons: a NaN compares false with everything
    // and would pass them.
    if (!Finite(s.agentRadius) || !Finite(s.agentHeight) || !Finite(s.agentClimb) || !Finite(s.agentSlope) ||
        !Finite(s.cellSize) || !Finite(s.cellHeight) || s.agentRadius < 0.0f || s.agentHeight <= 0.0f ||
        s.agentClimb < 0.0f || s.cellSize <= 0.0f || s.cellHeight <= 0.0f) {
        return Fail(
            "bad bake settings: the agent's height and the cell sizes must be above 0, its radius and climb "
            "0 or more",
            log);
    }
    if (walkable_.empty()) return Fail("no walkable surface: no solid collider on the walkable layers", log);

    // The grid spans the walkable ground across x and z, and in y everything plus headroom, so
    // obstacles taller than the ground are not cut off at its top.
    float bmin[3];
    float bmax[3];
    {
        // Only vertices used by walkable triangles: vertices_ also holds those of obstacles, which
        // would widen the grid.
        std::vector<float> walkableVerts;
        walkableVerts.reserve(walkable_.size() * 3);
        for (int index : walkable_) {
            // An index counts vertices of three floats each, so vertex 5 starts at float 15.
            const auto first = vertices_.begin() + 3 * static_cast<std::ptrdiff_t>(index);
            walkableVerts.insert(walkableVerts.end(), first, first + 3);
        }
        rcCalcBounds(walkableVerts.data(), static_cast<int>(walkableVerts.size() / 3), bmin, bmax);
        for (int index : blocking_) {
            bmax[1] = std::max(bmax[1], vertices_[3 * static_cast<std::size_t>(index) + 1]);
        }
        bmax[1] += s.agentHeight;
        // Tested before the grid size is worked out, because converting a number that is not
        // finite to int is undefined.
        for (float v : {bmin[0], bmin[1], bmin[2], bmax[0], bmax[1], bmax[2]}) {
            if (!Finite(v)) return Fail("the walkable surface has a point that is not a finite number", log);
        }
    }

    rcConfig cfg{};
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = std::clamp(s.agentSlope, 0.0f, 89.0f);
    // Metres become voxels, rounded to the agent's disadvantage: height and radius up, climb down.
    // The default settings give 2.0 / 0.125 = 16 high, 0.4 / 0.125 = 3.2, so 3 of climb, and 0.5 /
    // 0.25 = 2 of radius.
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(s.agentClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
    cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    cfg.minRegionArea = 8 * 8;
    cfg.mergeRegionArea = 20 * 20;
    cfg.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
    cfg.detailSampleDist = 6.0f * cfg.cs;
    cfg.detailSampleMaxError = cfg.ch;
    // 24 m at 0.25 m a cell is 96 cells. The floor of 16 makes tiles longer than kTileMetres for
    // coarse cells: at 2 m a cell, 12 becomes 16 and the tile 32 m.
    cfg.tileSize = std::max(16, static_cast<int>(std::ceil(kTileMetres / cfg.cs)));
    // Each tile voxelises a border around itself, so that its edges see the walls beyond them.
    cfg.borderSize = cfg.walkableRadius + 3;
    rcVcopy(cfg.bmin, bmin);
    rcVcopy(cfg.bmax, bmax);
    // Recast puts a surface at the top of the voxel it falls in, up to a cell height above it;
    // with the grid's floor just under the lowest ground, that ground comes out level.
    cfg.bmin[1] -= cfg.ch * 0.99f;
    int width = 0;
    int height = 0;
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &width, &height);
    // Widened before the multiplication, so that the product of two large ints cannot overflow.
    if (static_cast<long long>(width) * height > kMaxCells) {
        return Fail("the walkable area is too large for a cell size of " + std::to_string(cfg.cs) + " m",
                    log);
    }
    // Rounds up, so that a part tile at the far edge is baked too: 200 cells in tiles of 96 give
    // (200 + 95) / 96 = 3.
    const int tilesX = (width + cfg.tileSize - 1) / cfg.tileSize;
    const int tilesZ = (height + cfg.tileSize - 1) / cfg.tileSize;
    // Recast rounds the extent to whole cells, so ground narrower than half a cell comes out as 0
    // here.
    if (tilesX * tilesZ == 0) {
        return Fail("no walkable surface: the walkable triangles cover no area", log);
    }
    if (tilesX * tilesZ > kMaxTiles) {
        return Fail("the walkable area is too large: it needs more than " + std::to_string(kMaxTiles) +
                        " tiles of " + std::to_string(static_cast<int>(kTileMetres)) + " m",
                    log);
    }

    TileInput input{*this, cfg, s, {}};
    {
        const int count = static_cast<int>(walkable_.size() / 3);
        // Recast marks only triangles that face up and are within the slope. The others keep
        // RC_NULL_AREA and are still voxelised, as solid ground that cannot be walked on.
        input.walkableAreas.assign(static_cast<std::size_t>(count), RC_NULL_AREA);
        rcMarkWalkableTriangles(&log, cfg.walkableSlopeAngle, vertices_.data(),
                                static_cast<int>(vertices_.size() / 3), walkable_.data(), count,
                                input.walkableAreas.data());
    }
    // Sized before any thread starts: the slots never move, and each thread writes to different
    // ones, so no lock is needed.
    std::vector<TileOutput> tiles(static_cast<std::size_t>(tilesX * tilesZ));
    std::atomic<int> next{0};
    auto work = [&] {
        // The atomic counter hands each tile to exactly one thread, and a thread that finishes
        // early takes the next. With three tiles across, index 7 is x 1, z 2.
        for (int i = next++; i < tilesX * tilesZ; i = next++) {
            tiles[static_cast<std::size_t>(i)] = BuildTile(input, i % tilesX, i / tilesX);
        }
    };
    {
        // The tile count is at least 1 here, so the limits of the clamp are in order. The calling
        // thread works too, which is why helpers are counted from 1.
        const int threads = std::clamp(UsableThreads(), 1, std::min(kMaxThreads, tilesX * tilesZ));
        std::vector<std::thread> helpers;
        for (int t = 1; t < threads; ++t) helpers.emplace_back(work);
        work();
        // All must be joined before the tiles are read below.
        for (std::thread& helper : helpers) helper.join();
    }

    NavBakeResult result;
    for (TileOutput& tile : tiles) {
        // The first error in tile order is reported, whichever thread met one first.
        if (!tile.error.empty()) {
            result.error = tile.error;
            return result;
        }
        // No error and no data means a square with nothing to walk on.
        if (tile.data.empty()) continue;
        result.polygons += tile.polygons;
        result.vertices += tile.vertices;
        // Detour wants the limit of a single tile, not the sum: tiles of 40 and 25 polygons give
        // 40 here and 65 in the result.
        data.maxPolygons = std::max(data.maxPolygons, tile.polygons);
        data.tiles.push_back(std::move(tile.data));
    }
    if (data.tiles.empty()) {
        data = {};
        return Fail(
            "no walkable surface left: every surface is too steep, too low or too narrow for the agent", log);
    }
    data.origin = {cfg.bmin[0], cfg.bmin[1], cfg.bmin[2]};
    // Taken from whole cells rather than kTileMetres, and equal to the edge BuildTile uses: at
    // 0.35 m a cell, 69 cells make 24.15 m.
    data.tileSize = static_cast<float>(cfg.tileSize) * cfg.cs;
    data.maxTiles = tilesX * tilesZ;
    result.ok = true;
    return result;
}

// Takes one square through voxels, filters, regions and outlines to polygons, then packs them for
// Detour. The caller tells three outcomes apart: an error, neither error nor data when the square
// has nothing walkable, or data with its counts. The log is local, so threads do not mix their
// messages.
NavMeshBuilder::TileOutput NavMeshBuilder::BuildTile(const TileInput& in, int tileX, int tileZ) {
    const NavMeshBuilder& b = in.builder;
    const NavBakeSettings& s = in.settings;
    rcConfig cfg = in.config;
    BakeLog log;
    TileOutput out;
    auto fail = [&](const std::string& error) {
        out = {};
        out.error = Fail(error, log).error;
        return out;
    };
    // The tile's own square, then the border around it.
    const float edge = static_cast<float>(cfg.tileSize) * cfg.cs;
    // Measured from the grid's origin, so that neighbours agree on their common edge. With the
    // default settings tile 1 spans 24 to 48 m; its border of 5 cells, 1.25 m, widens that to
    // 22.75 to 49.25 m, which is the 106 cells set below.
    cfg.bmin[0] = in.config.bmin[0] + static_cast<float>(tileX) * edge;
    cfg.bmin[2] = in.config.bmin[2] + static_cast<float>(tileZ) * edge;
    cfg.bmax[0] = cfg.bmin[0] + edge;
    cfg.bmax[2] = cfg.bmin[2] + edge;
    const float border = static_cast<float>(cfg.borderSize) * cfg.cs;
    cfg.bmin[0] -= border;
    cfg.bmin[2] -= border;
    cfg.bmax[0] += border;
    cfg.bmax[2] += border;
    cfg.width = cfg.tileSize + 2 * cfg.borderSize;
    cfg.height = cfg.tileSize + 2 * cfg.borderSize;

    RecastPtr<rcHeightfield> solid(rcAllocHeightfield());
    if (!solid ||
        !rcCreateHeightfield(&log, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) {
        return fail("could not make the voxel grid");
    }
    const int vertexCount = static_cast<int>(b.vertices_.size() / 3);
    if (!rcRasterizeTriangles(&log, b.vertices_.data(), vertexCount, b.walkable_.data(),
                              in.walkableAreas.data(), static_cast<int>(b.walkable_.size() / 3), *solid,
                              cfg.walkableClimb)) {
        return fail("could not voxelise the walkable surface");
    }
    if (!b.blocking_.empty()) {
        const int count = static_cast<int>(b.blocking_.size() / 3);
        // Obstacles go into the same grid as solid but unwalkable, so they also take away headroom
        // above the ground beneath them.
        std::vector<unsigned char> areas(static_cast<std::size_t>(count), RC_NULL_AREA);
        if (!rcRasterizeTriangles(&log, b.vertices_.data(), vertexCount, b.blocking_.data(), areas.data(),
                                  count, *solid, cfg.walkableClimb)) {
            return fail("could not voxelise the obstacles");
        }
    }
    // This filter makes low steps walkable again, so it runs before the two that take away ledges
    // and spans without headroom; what it restores must still pass them.
    rcFilterLowHangingWalkableObstacles(&log, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&log, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&log, cfg.walkableHeight, *solid);

    RecastPtr<rcCompactHeightfield> chf(rcAllocCompactHeightfield());
    if (!chf || !rcBuildCompactHeightfield(&log, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf)) {
        return fail("could not compact the voxel grid");
    }
    // The compact field replaces it, and freeing it now keeps memory down while several tiles bake
    // at once.
    solid.reset();
    if (chf->spanCount == 0) return out;  // nothing walkable in this tile
    if (!rcErodeWalkableArea(&log, cfg.walkableRadius, *chf))
        return fail("could not keep the radius from edges");
    // Cut out after the erosion, so a volume removes its own footprint with no agent radius added
    // around it.
    for (const std::vector<Vec3>& volume : b.volumes_) {
        float low = volume.front().y;
        float high = volume.front().y;
        for (const Vec3& v : volume) {
            low = std::min(low, v.y);
            high = std::max(high, v.y);
        }
        if (high - low <= s.agentClimb) continue;  // a step: it may be walked over
        std::vector<float> hull;
        for (const Vec3& v : FootprintHull(volume)) hull.insert(hull.end(), {v.x, low, v.z});
        // Nine floats are three corners. A volume that is a line seen from above, such as a flat
        // upright wall, leaves two and encloses no area.
        if (hull.size() < 9) continue;
        // Starts a climb below the volume, so that ground just under its foot is cut as well: from
        // 1.0 to 3.0 m with a climb of 0.4, the cut runs from 0.6 to 3.0.
        rcMarkConvexPolyArea(&log, hull.data(), static_cast<int>(hull.size() / 3), low - s.agentClimb, high,
                             RC_NULL_AREA, *chf);
    }
    // The regions below are grown from these distances, so this has to run first.
    if (!rcBuildDistanceField(&log, *chf)) return fail("could not build the distance field");
    // Areas are in cells: the minimum of 64 is 4 square metres at 0.25 m a cell. The border size
    // keeps the cells around the tile out of its regions, so neighbours do not overlap.
    if (!rcBuildRegions(&log, *chf, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea)) {
        return fail("could not build regions; a larger cell size may help");
    }
    RecastPtr<rcContourSet> contours(rcAllocContourSet());
    if (!contours || !rcBuildContours(&log, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours)) {
        return fail("could not trace the walkable outlines");
    }
    if (contours->nconts == 0) return out;
    RecastPtr<rcPolyMesh> polys(rcAllocPolyMesh());
    if (!polys || !rcBuildPolyMesh(&log, *contours, cfg.maxVertsPerPoly, *polys)) {
        return fail("could not build the polygons");
    }
    RecastPtr<rcPolyMeshDetail> detail(rcAllocPolyMeshDetail());
    if (!detail ||
        !rcBuildPolyMeshDetail(&log, *polys, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *detail)) {
        return fail("could not build the height detail");
    }
    if (polys->npolys == 0) return out;
    // Vertex indices in a tile are 16 bits wide, and Recast uses 0xffff to mean no vertex.
    if (polys->nverts >= 0xffff) return fail("a tile of the mesh has too many vertices");
    for (int i = 0; i < polys->npolys; ++i) {
        // Recast leaves the flags at 0, and the default query filter passes over polygons without
        // one.
        polys->flags[i] = polys->areas[i] == RC_WALKABLE_AREA ? kWalkFlag : 0;
    }

    dtNavMeshCreateParams params{};
    params.verts = polys->verts;
    params.vertCount = polys->nverts;
    params.polys = polys->polys;
    params.polyAreas = polys->areas;
    params.polyFlags = polys->flags;
    params.polyCount = polys->npolys;
    params.nvp = polys->nvp;
    params.detailMeshes = detail->meshes;
    params.detailVerts = detail->verts;
    params.detailVertsCount = detail->nverts;
    params.detailTris = detail->tris;
    params.detailTriCount = detail->ntris;
    // These three are in metres, not the voxel counts held in cfg.
    params.walkableHeight = s.agentHeight;
    params.walkableRadius = s.agentRadius;
    params.walkableClimb = s.agentClimb;
    params.tileX = tileX;
    // Detour calls the second grid axis y; here it is the world's z.
    params.tileY = tileZ;
    params.tileLayer = 0;
    // Recast has already taken the border off these bounds, so they are the tile's own square and
    // not cfg's wider one.
    rcVcopy(params.bmin, polys->bmin);
    rcVcopy(params.bmax, polys->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;
    unsigned char* navData = nullptr;
    int navDataSize = 0;
    if (!dtCreateNavMeshData(&params, &navData, &navDataSize)) return fail("Detour refused the polygons");
    // Detour allocated the block, so it is copied into the vector and given back through dtFree.
    out.data.assign(navData, navData + navDataSize);
    dtFree(navData);
    out.polygons = polys->npolys;
    out.vertices = polys->nverts;
    return out;
}

}  // namespace engine
