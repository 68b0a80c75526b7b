#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Service.h"
#include "engine/math/Vector.h"
#include "engine/physics/CastHit.h"
#include "engine/physics/ColliderGeometry.h"
#include "engine/physics/DebugLines.h"
#include "engine/physics/PhysicsSettings.h"

namespace engine {

class CharacterMover;
class Collider;
class World;

// Whether a cast may hit trigger colliders.
enum class TriggerHits { Include, Ignore };

// The physics world of the engine (a Service; Bullet underneath). Each physics step:
// 1. movers left in the air fall; 2. every collider's pose is synced from its object's
// transform and changed shapes are rebuilt; 3. overlaps are found; 4. the contacts that began
// since the last step are collected and then handed to the behaviours of both sides, in one
// pass after the library's step: a contact handler may disable, move or destroy anything.
// Casts and ClosestPoint may run at any time and see the poses of the last sync or move.
class PhysicsWorld : public Service {
public:
    explicit PhysicsWorld(World& world);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    void Step(FramePhase phase) override;
    void OnSceneUnloaded() override;

    // Brings every collider's pose and shape up to what its object says now, as the start of a
    // physics step does (no contacts are looked for). For readers that cannot wait for the next
    // step, such as a navigation bake right after the scene changed.
    void SyncColliders();

    // Replaces the settings; the layer matrix applies to every collider at once.
    void SetSettings(const PhysicsSettings& settings);
    const PhysicsSettings& Settings() const;

    // ---- queries. Reach in metres (clamped to 10 km); direction need not be unit length (zero:
    // no hit). Only colliders on a layer of layerMask are seen. A collider that already holds
    // the start (the ray's origin, or any point of the sphere at its origin) is no hit.
    std::optional<CastHit> Raycast(const Vec3& origin, const Vec3& direction, float maxDistance,
                                   std::uint32_t layerMask = kAllLayers,
                                   TriggerHits triggers = TriggerHits::Include);
    std::optional<CastHit> SphereCast(const Vec3& origin, float radius, const Vec3& direction,
                                      float maxDistance, std::uint32_t layerMask = kAllLayers,
                                      TriggerHits triggers = TriggerHits::Include);
    // The point of collider nearest to point (the point itself inside, or when the collider
    // takes no part).
    Vec3 ClosestPoint(const Collider& collider, const Vec3& point) const;

    // Solid colliders (no triggers, no movers) on the layers of layerMask, in world space.
    std::vector<ColliderGeometry> GatherGeometry(std::uint32_t layerMask) const;

    // ---- debug view
    // While on, every cast adds its path (and the hit normal) to QueryLines, which is cleared
    // at the start of each physics step.
    void SetDebugQueries(bool on);
    const DebugLines& QueryLines() const;
    // Adds the outline of every collider that takes part.
    void DrawColliders(DebugLines& lines) const;

    // ---- for colliders and movers
    void Add(Collider& collider);
    void Remove(Collider& collider);
    bool Contains(const Collider& collider) const;
    void MoveCharacter(CharacterMover& mover, const Vec3& displacement, float deltaTime);
    bool IsGrounded(const CharacterMover& mover) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
