#pragma once

// The Bullet state behind PhysicsWorld, shared by this module's own source files (shapes,
// queries, contacts, the character mover, debug drawing). Only engine/physics/*.cpp include
// it: the public headers keep Bullet out.

#include <btBulletCollisionCommon.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ColliderShape.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

inline constexpr float kMinSweep = 1e-6f;  // metres; shorter sweeps divide by ~0 inside Bullet

inline btVector3 ToBt(const Vec3& v) {
    return {v.x, v.y, v.z};
}
inline Vec3 FromBt(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline btQuaternion ToBt(const Quat& q) {
    return {q.x, q.y, q.z, q.w};
}

inline bool Finite(const Vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// One collider in the Bullet world. Invalid bodies (a degenerate shape) stay listed without
// a Bullet object, so that fixing the shape brings them in at the next step.
struct PhysicsBody {
    Collider* collider = nullptr;
    CharacterMover* mover = nullptr;
    InstanceId id = 0;
    ColliderShape shape;  // as last built, local
    std::array<std::uintptr_t, 4> meshStamp{};
    Vec3 scale{1.0f};  // the object's lossy scale it was built with
    int layer = 0;
    InstanceId root = 0;
    bool trigger = false;
    std::unique_ptr<btCollisionShape> btShape;
    std::unique_ptr<btCollisionObject> object;
    std::vector<btScalar> meshVertices;  // copies the mesh shape reads
    std::vector<int> meshIndices;
    std::unique_ptr<btTriangleIndexVertexArray> meshArray;
    btTransform pose = btTransform::getIdentity();
    Vec3 moverPosition{0.0f};  // the object's position after the mover last placed it
    float fallSpeed = 0.0f;    // m/s downwards while a mover is in the air
    bool grounded = false;
    bool movedSinceStep = false;
    std::uint64_t syncedAt = 0;  // the transforms' change mark of the last sync (Transform::MarkChanges)
    // The box Bullet's broad phase holds: the body's own box grown by kBoxMargin, given anew
    // only when the body leaves it, so a walking body does not move its broad-phase leaf
    // every step. Only extra candidate pairs follow: every test past the broad phase is exact.
    btVector3 boxMin{0, 0, 0};
    btVector3 boxMax{0, 0, 0};

    bool Valid() const { return object != nullptr; }
};

// The body a Bullet object or broad-phase proxy stands for; null for Bullet's own temporary objects.
inline const PhysicsBody* BodyOf(const btCollisionObject* object) {
    return static_cast<const PhysicsBody*>(object->getUserPointer());
}
inline const PhysicsBody* BodyOf(const btBroadphaseProxy* proxy) {
    const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    return object == nullptr ? nullptr : BodyOf(object);
}

// Whether a query on layerMask, with or without triggers, sees body.
inline bool Sees(const PhysicsBody* body, std::uint32_t layerMask, TriggerHits triggers) {
    return body != nullptr && (layerMask >> static_cast<unsigned>(body->layer) & 1u) != 0 &&
           (triggers == TriggerHits::Include || !body->trigger);
}

// Which broad-phase pairs are kept: a trigger on one side (only trigger contacts need
// narrow-phase pairs; the mover sweeps for itself), different roots, and layers that may contact.
struct PairFilter : btOverlapFilterCallback {
    const PhysicsSettings* settings = nullptr;
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        const PhysicsBody* a = BodyOf(p0);
        const PhysicsBody* b = BodyOf(p1);
        if (a == nullptr || b == nullptr) return true;  // Bullet's own temporary objects
        if (a->root == b->root) return false;
        if (!a->trigger && !b->trigger) return false;
        return settings->LayersContact(a->layer, b->layer);
    }
};

struct PhysicsWorld::Impl {
    using Body = PhysicsBody;

    explicit Impl(World& w);
    ~Impl();

    // One physics step: sync, movers left in the air fall, contacts (PhysicsWorld.cpp).
    void StepPhysics();

    Body* Find(const Collider& collider) const {
        auto found = bodies.find(collider.Id());
        return found == bodies.end() ? nullptr : found->second.get();
    }

    // ---- shapes and poses (PhysicsShapes.cpp)

    btTransform PoseOf(const Body& body) const;
    // Builds the Bullet shape for body.shape at body.scale; the reason when it cannot.
    std::string BuildShape(Body& body);
    // (Re)builds the body from its collider; leaves it invalid and says why when it cannot.
    void Build(Body& body);
    void SetProblem(Collider& collider, const std::string& problem);
    void AddToWorld(Body& body);
    void RemoveFromWorld(Body& body);
    // Tells a mesh that was replaced (new arrays or counts) from the one that was built.
    static std::array<std::uintptr_t, 4> MeshStamp(const ColliderShape& shape);
    // Pose from the transform; a rebuild when the shape, scale, layer or root changed. The
    // transform is read only when it changed since the body's last sync; mark is a fresh
    // Transform::MarkChanges().
    void Sync(Body& body, std::uint64_t mark);
    void Sync(Body& body) { Sync(body, Transform::MarkChanges()); }
    void SyncAll();
    // Gives the broad phase the body's box at its current Bullet pose when it left the held one.
    void UpdateBox(Body& body, bool force = false);

    // ---- the character mover (CharacterMover.cpp)

    // The transform was moved by hand: the capsule jumps there and looks for ground again.
    void PlaceMover(Body& body, const Vec3& position);
    void Move(Body& body, const Vec3& displacement, float deltaTime);
    // Movers nobody moved since the last step still fall.
    void FallUnmovedMovers(float deltaTime);

    // ---- trigger contacts (TriggerContacts.cpp)

    // Finds the overlaps of this step and hands the new ones to both sides' behaviours.
    void ReportContacts();
    static void Deliver(const Ref<Collider>& self, const Ref<Collider>& other);
    void ForgetOverlaps(InstanceId id);

    // ---- queries (PhysicsQueries.cpp)

    // The colliders that already hold a sphere of radius at centre: a cast from there skips them.
    std::set<const btCollisionObject*> Holding(const Vec3& centre, float radius, std::uint32_t layerMask,
                                               TriggerHits triggers) const;

    // ---- debug drawing (PhysicsDebugDraw.cpp)

    void DrawCast(const Vec3& from, const Vec3& to, const std::optional<CastHit>& hit, float radius);

    // ---- geometry for the navigation bake (ColliderGeometry.cpp)

    ColliderGeometry GeometryOf(const Body& body) const;

    // Bullet's own pools hold 4096 contact manifolds and as many pair algorithms, written through
    // when made: megabytes touched at every start. A scene has a few hundred at most, and any
    // beyond the pools come from the heap, the same contacts either way.
    static btDefaultCollisionConstructionInfo PoolSizes() {
        btDefaultCollisionConstructionInfo info;
        info.m_defaultMaxPersistentManifoldPoolSize = 512;
        info.m_defaultMaxCollisionAlgorithmPoolSize = 512;
        return info;
    }

    World& world;
    btDefaultCollisionConfiguration configuration{PoolSizes()};
    std::unique_ptr<btCollisionDispatcher> dispatcher;
    btDbvtBroadphase broadphase;
    PairFilter filter;
    std::unique_ptr<btCollisionWorld> collisionWorld;
    PhysicsSettings settings;
    // Ordered by id, so every pass runs in a repeatable order.
    std::map<InstanceId, std::unique_ptr<Body>> bodies;
    std::vector<std::pair<InstanceId, InstanceId>> overlaps;  // sorted; lower id first
    bool debugQueries = false;
    DebugLines queryLines;
};

}  // namespace engine
