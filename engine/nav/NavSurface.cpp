/*
 * Turns the scene's collider geometry into voxel bake settings and builder input, and installs the
 * resulting mesh in NavWorld under this component's id. Bake and BakeAhead both go through
 * Settings and AddGeometry, so equal geometry and fields give the same cache key, and a mesh
 * prepared early can be found later. OnDisable uses the same id to withdraw the mesh.
 */
#include "engine/nav/NavSurface.h"

#include <algorithm>
#include <iostream>
#include <vector>

#include "engine/core/Fields.h"
#include "engine/core/World.h"
#include "engine/nav/NavBakeCache.h"
#include "engine/nav/NavBakeSettings.h"
#include "engine/nav/NavMeshBuilder.h"
#include "engine/nav/NavWorld.h"
#include "engine/physics/ColliderGeometry.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

NavBakeSettings NavSurface::Settings() const {
    NavBakeSettings settings;
    settings.agentRadius = agentRadius;
    settings.agentHeight = agentHeight;
    settings.agentClimb = agentClimb;
    settings.agentSlope = agentSlope;
    // With agentRadius 0.5 the cell is 0.25 m and its height 0.125 m; a radius of 0.1 would give
    // 0.05, so the floor raises it to 0.1.
    settings.cellSize = cellSize > 0.0f ? cellSize : std::max(0.1f, agentRadius * 0.5f);
    settings.cellHeight = cellHeight > 0.0f ? cellHeight : settings.cellSize * 0.5f;
    return settings;
}

void NavSurface::AddGeometry(NavMeshBuilder& builder, const std::vector<ColliderGeometry>& geometry) const {
    for (const ColliderGeometry& piece : geometry) {
        // The layer is a shift count into a 32-bit mask, so it must lie in 0 to 31.
        if (((walkableLayers | obstacleLayers) >> static_cast<unsigned>(piece.layer) & 1u) == 0) continue;
        // Tested on obstacleLayers alone, so a layer set in both masks blocks.
        const bool obstacle = (obstacleLayers >> static_cast<unsigned>(piece.layer) & 1u) != 0;
        builder.AddTriangles(piece.vertices, piece.triangles, !obstacle);
        if (obstacle && piece.convex) builder.AddObstacleVolume(piece.vertices);
    }
}

NavBakeResult NavSurface::Bake() {
    // Colliders made, moved or resized since the last physics step are baked as they are now.
    if (PhysicsWorld* physics = GetWorld().FindService<PhysicsWorld>()) physics->SyncColliders();
    const NavBakeSettings settings = Settings();
    NavMeshBuilder builder;
    if (const PhysicsWorld* physics = GetWorld().FindService<PhysicsWorld>())
        AddGeometry(builder, physics->GatherGeometry(walkableLayers | obstacleLayers));
    NavWorld& nav = GetWorld().GetService<NavWorld>();
    NavMeshData data;
    NavBakeResult result;
    // Taken once all geometry is in, since the key hashes the builder's input.
    const std::uint64_t key = builder.InputKey(settings);
    std::optional<NavBakeCache::Baked> baked = nav.BakeCache()->Take(key);
    if (!baked) baked = nav.BakeCache()->Make(builder, settings, key);
    data = std::move(baked->data);
    result = std::move(baked->result);
    // A failed bake never reaches SetMesh, and SetMesh replaces the current mesh only after the
    // new one has loaded.
    if (result && !nav.SetMesh(std::move(data), Id())) {
        result = NavBakeResult{};
        result.error = "Detour could not load the baked mesh";
    }
    if (!result) std::cerr << "nav: bake of \"" << Owner().Name() << "\" failed: " << result.error << "\n";
    return result;
}

std::function<void()> NavSurface::BakeAhead(World& world, const NavSurface& surface,
                                            const std::vector<ColliderGeometry>& geometry) {
    // Shared because std::function needs a copyable callable; copies of the step use one builder.
    auto builder = std::make_shared<NavMeshBuilder>();
    surface.AddGeometry(*builder, geometry);
    return [builder, settings = surface.Settings(), cache = world.GetService<NavWorld>().BakeCache()] {
        cache->Bake(*builder, settings);
    };
}

void NavSurface::OnDisable() {
    // ClearMesh compares owners, so a mesh since installed by another surface stays.
    if (NavWorld* nav = GetWorld().FindService<NavWorld>()) nav->ClearMesh(Id());
}

void NavSurface::DeclareFields(FieldBuilder<NavSurface>& fields) {
    fields.Add("agentRadius", &NavSurface::agentRadius)
        .Add("agentHeight", &NavSurface::agentHeight)
        .Add("agentClimb", &NavSurface::agentClimb)
        .Add("agentSlope", &NavSurface::agentSlope)
        .Add("walkableLayers", &NavSurface::walkableLayers)
        .Add("obstacleLayers", &NavSurface::obstacleLayers)
        .Add("cellSize", &NavSurface::cellSize)
        .Add("cellHeight", &NavSurface::cellHeight);
}

}  // namespace engine
