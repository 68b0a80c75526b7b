#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/nav/NavBakeResult.h"

namespace engine {

template <class C>
class FieldBuilder;
class NavMeshBuilder;
class World;
struct ColliderGeometry;
struct NavBakeSettings;

// The navigation surface of a scene. Bake() gathers the solid colliders of the scene that take
// part (not triggers, not character movers) on walkableLayers and obstacleLayers, bakes a mesh
// for one agent size and hands it to the navigation world, where every NavAgent walks on it.
// The mesh lives until the next bake, until this surface is disabled, or the scene ends; the
// surface does not follow later changes of the scene. Layers are masks, one bit per layer.
class NavSurface : public ComponentOf<NavSurface> {
public:
    float agentRadius = 0.5f;                    // metres kept from walls and edges
    float agentHeight = 2.0f;                    // metres of headroom needed
    float agentClimb = 0.4f;                     // highest step, metres
    float agentSlope = 45.0f;                    // steepest slope, degrees
    std::uint32_t walkableLayers = 0xFFFFFFFFu;  // their upward faces within the slope are walked on
    std::uint32_t obstacleLayers = 0;            // only block; wins over walkableLayers
    float cellSize = 0.0f;    // voxel edge, metres; 0: half the agent radius (at least 0.1)
    float cellHeight = 0.0f;  // voxel height, metres; 0: half the cell size

    // Synchronous (the mesh is built in tiles on a few threads, and ready on return). A failure
    // (no walkable surface, bad settings) is returned and written to standard error; the mesh
    // from before stays. A mesh baked ahead from the same geometry (BakeAhead), or kept from an
    // earlier run in the bake cache's folder, is taken instead of baking.
    NavBakeResult Bake();

    // The work of a later Bake() of this surface's settings, for a scene preparation to do off
    // the main thread: geometry is what PhysicsWorld::GatherGeometry will give then (see
    // TemplateGeometry). The bake keeps its mesh in the world's NavWorld::BakeCache(), where
    // Bake() finds it when the scene it gathers has the same geometry; otherwise the mesh is
    // never used. Call on the main thread; the step reaches no world.
    static std::function<void()> BakeAhead(World& world, const NavSurface& settings,
                                           const std::vector<ColliderGeometry>& geometry);

    static void DeclareFields(FieldBuilder<NavSurface>& fields);

protected:
    void OnDisable() override;

private:
    NavBakeSettings Settings() const;
    void AddGeometry(NavMeshBuilder& builder, const std::vector<ColliderGeometry>& geometry) const;
};

}  // namespace engine
