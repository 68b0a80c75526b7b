/*
 * Turns the scene's colliders into a navigation mesh and hands it to NavWorld under this
 * component's id. Bake syncs physics first, feeds the gathered triangles to a NavMeshBuilder, and
 * installs the mesh only if the build succeeded. OnDisable withdraws it by the same id.
 */
#include "engine/nav/NavSurface.h"

#include <algorithm>
#include <iostream>
#include <vector>

#include "engine/core/Fields.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshBuilder.h"
#include "engine/nav/NavWorld.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

NavBakeResult NavSurface::Bake() {
    // Colliders made, moved or resized since the last physics step are baked as they are now.
    if (PhysicsWorld* physics = GetWorld().FindService<PhysicsWorld>()) physics->SyncColliders();
    NavBakeSettings settings;
    settings.agentRadius = agentRadius;
    settings.agentHeight = agentHeight;
    settings.agentClimb = agentClimb;
    settings.agentSlope = agentSlope;
    settings.cellSize = cellSize > 0.0f ? cellSize : std::max(0.1f, agentRadius * 0.5f);
    // Uses the cell size resolved just above, not the raw field: with both at 0 and a radius of
    // 0.5, cells are 0.25 wide and 0.125 high.
    settings.cellHeight = cellHeight > 0.0f ? cellHeight : settings.cellSize * 0.5f;

    NavMeshBuilder builder;
    if (const PhysicsWorld* physics = GetWorld().FindService<PhysicsWorld>()) {
        for (const ColliderGeometry& piece : physics->GatherGeometry(walkableLayers | obstacleLayers)) {
            // The shift binds before the &: layer 3 with mask 8 gives 1, an obstacle.
            const bool obstacle = (obstacleLayers >> static_cast<unsigned>(piece.layer) & 1u) != 0;
            builder.AddTriangles(piece.vertices, piece.triangles, !obstacle);
            if (obstacle && piece.convex) builder.AddObstacleVolume(piece.vertices);
        }
    }
    NavMeshData data;
    NavBakeResult result = builder.Build(settings, data);
    // A failed build short-circuits here, so SetMesh is not called and the earlier mesh stays.
    if (result && !GetWorld().GetService<NavWorld>().SetMesh(std::move(data), Id())) {
        result = NavBakeResult{};
        result.error = "Detour could not load the baked mesh";
    }
    if (!result) std::cerr << "nav: bake of \"" << Owner().Name() << "\" failed: " << result.error << "\n";
    return result;
}

void NavSurface::OnDisable() {
    // No effect once another surface has baked, since NavWorld then holds that one's id.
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
