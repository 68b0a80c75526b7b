// Queries: ray and sphere casts, the closest point of a collider.
#include <BulletCollision/CollisionShapes/btTriangleShape.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkPairDetector.h>
#include <BulletCollision/NarrowPhaseCollision/btPointCollector.h>
#include <BulletCollision/NarrowPhaseCollision/btVoronoiSimplexSolver.h>

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorldImpl.h"

namespace engine {

namespace {

constexpr float kMaxCastDistance = 10000.0f;  // metres; Bullet needs a finite end point
constexpr float kInsideProbe = 1e-4f;         // metres; radius of the sphere that tests a ray's origin

// Gathers the objects that a probe touches or overlaps. Bullet calls needsCollision for a
// candidate pair before the exact test, and addSingleResult for each contact point that test
// yields.
struct ContactCollector : btCollisionWorld::ContactResultCallback {
    std::uint32_t layerMask = kAllLayers;
    TriggerHits triggers = TriggerHits::Include;
    // Must be set before the test runs: addSingleResult compares against it to tell which side of
    // a contact is the other object.
    const btCollisionObject* probe = nullptr;
    std::set<const btCollisionObject*> found;
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return Sees(BodyOf(proxy), layerMask, triggers);
    }
    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* a, int, int,
                             const btCollisionObjectWrapper* b, int, int) override {
        // Bullet also reports points of shapes that are close but still apart, with a positive
        // distance. Counting those would make a cast skip a collider it merely starts near: a
        // point at 0.01 is dropped, one at -0.002 is kept.
        if (point.getDistance() > 0.0f) return 0;
        // The probe can come as either side of the pair, so the other side is the one to keep. One
        // pair can give several points, which the set folds into one entry.
        found.insert(a->getCollisionObject() == probe ? b->getCollisionObject() : a->getCollisionObject());
        return 0;
    }
};

// A closest-hit cast that sees only the layers, triggers and bodies the query asks for.
template <class Closest>
struct FilteredCallback : Closest {
    FilteredCallback(const btVector3& from, const btVector3& to) : Closest(from, to) {}
    std::uint32_t layerMask = kAllLayers;
    TriggerHits triggers = TriggerHits::Include;
    // Has no null check in needsCollision, so it must be set before the cast and the set must
    // outlive it.
    const std::set<const btCollisionObject*>* skip = nullptr;
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        // Filtering has to happen here and not on the result: the base callback keeps a single
        // closest hit, so an unwanted collider in front would hide a wanted one behind it.
        return Sees(BodyOf(proxy), layerMask, triggers) && skip->count(object) == 0;
    }
};
using RayCallback = FilteredCallback<btCollisionWorld::ClosestRayResultCallback>;
using SweepCallback = FilteredCallback<btCollisionWorld::ClosestConvexResultCallback>;

// Both casts turn their Bullet result into a CastHit here. The object must have a body, which the
// callbacks ensure, as Sees rejects a null one.
CastHit MakeHit(const btCollisionObject* object, const btVector3& point, const btVector3& normal,
                float distance) {
    const PhysicsBody* body = BodyOf(object);
    CastHit hit;
    hit.point = FromBt(point);
    const btScalar length = normal.length();
    // A normal of zero length cannot be divided by its length, so up stands in for it.
    hit.normal = length > 0.0f ? FromBt(normal / length) : kVecUp;
    hit.distance = distance;
    hit.collider = body->collider;
    hit.object = &body->collider->Owner();
    return hit;
}

// The nearest point of each triangle of a mesh, in the mesh's scaled local space.
struct NearestOnTriangles : btTriangleCallback {
    // Set by the caller before the triangles are walked, in the same local space as they are.
    btVector3 target;
    btVector3 best;
    // Doubles as the mark for "no triangle gave a result", which ClosestPoint tests after the
    // walk.
    btScalar bestDistance = BT_LARGE_FLOAT;
    void processTriangle(btVector3* triangle, int, int) override {
        btTriangleShape shape(triangle[0], triangle[1], triangle[2]);
        // With a margin the reported point would lie off the triangle's surface by that margin.
        shape.setMargin(0.0f);
        // A sphere of radius 0 stands for the target point, as the detector takes two convex
        // shapes.
        btSphereShape point(0.0f);
        btVoronoiSimplexSolver simplex;
        // The order of the shapes matters: Bullet reports the contact point on the second one, so
        // the triangle must come second for best to lie on the mesh.
        btGjkPairDetector gjk(&point, &shape, &simplex, nullptr);
        btGjkPairDetector::ClosestPointInput input;
        input.m_transformA.setIdentity();
        input.m_transformA.setOrigin(target);
        input.m_transformB.setIdentity();
        btPointCollector out;
        gjk.getClosestPoints(input, out, nullptr);
        // The strict comparison keeps the earlier triangle on a tie, such as a target nearest to
        // an edge that two triangles share.
        if (out.m_hasResult && out.m_distance < bestDistance) {
            bestDistance = std::max(out.m_distance, btScalar(0));
            best = out.m_pointInWorld;
        }
    }
};

// The point of a ball nearest to point: the point itself inside.
btVector3 NearestOnBall(const btVector3& point, const btVector3& centre, btScalar radius) {
    const btVector3 offset = point - centre;
    const btScalar distance = offset.length();
    // Past the first test distance is above radius, so the division is never by 0. With radius 2
    // and an offset of (5, 0, 0) the factor is 0.4 and the result lies at (2, 0, 0) from the
    // centre.
    return distance <= radius ? point : centre + offset * (radius / distance);
}

}  // namespace

// Places a temporary sphere at centre and asks Bullet what touches it. The sphere is never added
// to the world, so nothing has to be undone, and the filters are the cast's own, so the set holds
// only objects the cast could otherwise hit.
std::set<const btCollisionObject*> PhysicsWorld::Impl::Holding(const Vec3& centre, float radius,
                                                               std::uint32_t layerMask,
                                                               TriggerHits triggers) const {
    btSphereShape sphere(radius);
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    btTransform pose = btTransform::getIdentity();
    pose.setOrigin(ToBt(centre));
    probe.setWorldTransform(pose);
    ContactCollector collector;
    collector.layerMask = layerMask;
    collector.triggers = triggers;
    collector.probe = &probe;
    collisionWorld->contactTest(&probe, collector);
    // A member of a local is not moved implicitly on return; without the move the set would be
    // copied.
    return std::move(collector.found);
}

std::optional<CastHit> PhysicsWorld::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance,
                                             std::uint32_t layerMask, TriggerHits triggers) {
    const float length = glm::length(direction);
    const float reach = std::min(maxDistance, kMaxCastDistance);
    // Written as negated comparisons so that NaN is turned away too: every comparison with NaN is
    // false. An infinite maxDistance has already become kMaxCastDistance.
    if (!(length > 0.0f) || !(reach > 0.0f) || !Finite(origin)) return std::nullopt;
    const Vec3 unit = direction / length;
    const Vec3 end = origin + unit * reach;
    // Must come before the cast, which leaves out whatever already holds the origin.
    const auto skip = impl_->Holding(origin, kInsideProbe, layerMask, triggers);
    RayCallback callback(ToBt(origin), ToBt(end));
    callback.layerMask = layerMask;
    callback.triggers = triggers;
    callback.skip = &skip;
    impl_->collisionWorld->rayTest(ToBt(origin), ToBt(end), callback);
    std::optional<CastHit> hit;
    if (callback.hasHit()) {
        // Bullet gives the hit as a fraction of the segment from origin to end, whose length is
        // reach: a fraction of 0.25 with a reach of 50 is 12.5 metres.
        hit = MakeHit(callback.m_collisionObject, callback.m_hitPointWorld, callback.m_hitNormalWorld,
                      callback.m_closestHitFraction * reach);
    }
    impl_->DrawCast(origin, hit ? hit->point : end, hit, 0.0f);
    return hit;
}

std::optional<CastHit> PhysicsWorld::SphereCast(const Vec3& origin, float radius, const Vec3& direction,
                                                float maxDistance, std::uint32_t layerMask,
                                                TriggerHits triggers) {
    const float length = glm::length(direction);
    const float reach = std::min(maxDistance, kMaxCastDistance);
    if (!(length > 0.0f) || !(reach > kMinSweep) || !(radius > 0.0f) || !Finite(origin)) return std::nullopt;
    const Vec3 unit = direction / length;
    const Vec3 end = origin + unit * reach;
    // Uses the full sweep radius, so a collider that overlaps any part of the starting sphere is
    // left out, not only one around its centre.
    const auto skip = impl_->Holding(origin, radius, layerMask, triggers);
    btSphereShape sphere(radius);
    btTransform from = btTransform::getIdentity();
    btTransform to = btTransform::getIdentity();
    from.setOrigin(ToBt(origin));
    to.setOrigin(ToBt(end));
    SweepCallback callback(from.getOrigin(), to.getOrigin());
    callback.layerMask = layerMask;
    callback.triggers = triggers;
    callback.skip = &skip;
    // No allowed penetration: with any, Bullet reports hit fractions of only 0 or 1.
    impl_->collisionWorld->convexSweepTest(&sphere, from, to, callback, 0.0f);
    std::optional<CastHit> hit;
    if (callback.hasHit()) {
        hit = MakeHit(callback.m_hitCollisionObject, callback.m_hitPointWorld, callback.m_hitNormalWorld,
                      callback.m_closestHitFraction * reach);
    }
    // The path drawn is that of the sphere's centre, not a line to the contact point. With radius
    // 0.5 and a wall 5 metres ahead the distance is about 4.5, where the centre stops, while the
    // hit point is on the wall.
    impl_->DrawCast(origin, hit ? origin + unit * hit->distance : end, hit, radius);
    return hit;
}

Vec3 PhysicsWorld::ClosestPoint(const Collider& collider, const Vec3& point) const {
    const PhysicsBody* body = impl_->Find(collider);
    if (body == nullptr || !body->Valid() || !Finite(point)) return point;
    const btTransform& pose = body->object->getWorldTransform();
    if (body->shape.kind == ColliderShape::Kind::Mesh) {
        NearestOnTriangles nearest;
        // The pose holds only rotation and translation, as scale is built into the shape, so
        // distances in local space equal those in the world.
        nearest.target = pose.invXform(ToBt(point));
        // The bounds are as large as Bullet allows so that every triangle is visited; the cost
        // grows with the size of the mesh.
        static_cast<btConcaveShape*>(body->btShape.get())
            ->processAllTriangles(&nearest, btVector3(-BT_LARGE_FLOAT, -BT_LARGE_FLOAT, -BT_LARGE_FLOAT),
                                  btVector3(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT));
        return nearest.bestDistance == BT_LARGE_FLOAT ? point : FromBt(pose(nearest.best));
    }
    // Worked out on the built shape, in its own frame: Bullet's closest points round a box's
    // edges and corners off by its collision margin.
    const btVector3 local = pose.invXform(ToBt(point));
    btVector3 nearest = local;
    switch (body->shape.kind) {
        case ColliderShape::Kind::Box: {
            // Bullet stores the box shrunk by its margin. Adding it back gives the full size: a
            // half edge of 1 with margin 0.04 is stored as 0.96 and read here as 1.
            const btVector3 half = static_cast<const btBoxShape&>(*body->btShape).getHalfExtentsWithMargin();
            // The two calls clamp each axis to the box. With half edges of 1, (3, 0.5, -2) becomes
            // (1, 0.5, -1), and a point inside stays as it is.
            nearest.setMax(-half);
            nearest.setMin(half);
            break;
        }
        case ColliderShape::Kind::Sphere: {
            const btScalar radius = static_cast<const btSphereShape&>(*body->btShape).getRadius();
            nearest = NearestOnBall(local, btVector3(0, 0, 0), radius);
            break;
        }
        case ColliderShape::Kind::Capsule: {
            const auto& capsule = static_cast<const btCapsuleShape&>(*body->btShape);
            const btScalar half = capsule.getHalfHeight();
            // A capsule is every point within radius of a segment on the y axis, so the nearest
            // point of that segment is the centre of the ball to use. With radius 0.5 and half
            // 0.5, (3, 0.2, 0) gives the centre (0, 0.2, 0) and the result (0.5, 0.2, 0).
            const btVector3 axis(0, std::clamp(local.y(), -half, half), 0);
            nearest = NearestOnBall(local, axis, capsule.getRadius());
            break;
        }
        // Meshes have returned above; the case only completes the switch.
        case ColliderShape::Kind::Mesh:
            break;
    }
    return FromBt(pose(nearest));
}

}  // namespace engine
