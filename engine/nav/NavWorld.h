#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/InstanceId.h"
#include "engine/core/Service.h"
#include "engine/math/Vector.h"
#include "engine/nav/NavBakeCache.h"
#include "engine/nav/NavMeshData.h"
#include "engine/nav/NavPathStatus.h"

namespace engine {

class NavAgent;
class World;
struct DebugLines;

// The navigation world (a Service): the current navigation mesh (Detour), path queries, and
// the crowd of agents (DetourCrowd). In the Navigation phase of each frame, while the time
// scale is above 0: agents moved by hand are placed again, the crowd steps by the frame time,
// arrivals are stopped, and then transforms follow their agents.
class NavWorld : public Service {
public:
    // Room in the crowd; agents beyond it wait, off the crowd, for a free place.
    static constexpr int kMaxAgents = 256;

    explicit NavWorld(World& world);
    ~NavWorld() override;
    NavWorld(const NavWorld&) = delete;
    NavWorld& operator=(const NavWorld&) = delete;

    void Step(FramePhase phase) override;
    void OnSceneUnloaded() override;

    // Replaces the mesh with Detour tiles (from NavMeshBuilder), made by owner; every agent is
    // placed on the new mesh and asks again for its destination. False, and the old mesh
    // kept, when Detour refuses the data.
    bool SetMesh(NavMeshData data, InstanceId owner);
    // Drops the mesh if owner made it; agents then stand.
    void ClearMesh(InstanceId owner);
    bool HasMesh() const;
    // A hash of the current mesh's tiles, byte for byte (0 without a mesh): two bakes made the
    // same mesh when their hashes are equal.
    std::uint64_t MeshHash() const;
    // Meshes baked ahead, for the surfaces' bakes to take (see NavBakeCache); shared with the
    // scene preparations that fill it off the main thread.
    const std::shared_ptr<NavBakeCache>& BakeCache() const { return bakeCache_; }

    // The nearest point of the mesh within halfExtents (metres) of point.
    std::optional<Vec3> NearestPoint(const Vec3& point, const Vec3& halfExtents = {2.0f, 4.0f, 2.0f}) const;
    // The corners of the shortest path, from the start's point on the mesh to the goal's (or
    // the nearest reachable point).
    NavPathStatus FindPath(const Vec3& from, const Vec3& to, std::vector<Vec3>& corners) const;

    // Adds the outline of every polygon of the mesh.
    void DrawNavMesh(DebugLines& lines) const;

    // ---- for agents
    void Add(NavAgent& agent);
    void Remove(NavAgent& agent);
    bool SetDestination(NavAgent& agent, const Vec3& target);
    void ResetPath(NavAgent& agent);
    std::optional<Vec3> Destination(const NavAgent& agent) const;
    Vec3 DesiredVelocity(const NavAgent& agent) const;
    Vec3 Velocity(const NavAgent& agent) const;
    bool IsOnNavMesh(const NavAgent& agent) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::shared_ptr<NavBakeCache> bakeCache_ = std::make_shared<NavBakeCache>();
};

}  // namespace engine
