// Building Bullet shapes and objects from colliders, and keeping them in step with the scene.
#include <algorithm>
#include <iostream>

#include "engine/core/SceneObject.h"
#include "engine/physics/CharacterMover.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/physics/TriangleMesh.h"

namespace engine {

namespace {

constexpr btScalar kDefaultMargin = 0.04f;  // Bullet's own collision margin, metres
// Metres a moving body's broad-phase box reaches past the body: a body at a run (6 m/s) gives
// Bullet a new box every few steps instead of every step.
constexpr btScalar kBoxMargin = 0.25f;

// Sizes depend only on the magnitude of the scale: a mirrored object at (-2, 1, 1) gives (2, 1,
// 1), not a negative half extent that BuildShape would refuse. Meshes use the signed scale
// instead.
Vec3 AbsScale(const Vec3& s) {
    return {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)};
}

}  // namespace

// A mover's capsule stays upright: its center is added along world axes, and the object's rotation
// and scale are ignored. For the rest the centre goes through the whole transform, while a mesh,
// whose vertices are already relative to the object's origin, sits at that origin.
btTransform PhysicsWorld::Impl::PoseOf(const Body& body) const {
    const Transform& transform = body.collider->GetTransform();
    btTransform pose;
    if (body.mover != nullptr) {
        pose.setIdentity();
        pose.setOrigin(ToBt(transform.Position() + body.mover->center));
        return pose;
    }
    pose.setOrigin(ToBt(transform.TransformPoint(
        body.shape.kind == ColliderShape::Kind::Mesh ? kVecZero : body.shape.center)));
    pose.setRotation(ToBt(transform.Rotation()));
    return pose;
}

// Reads body.shape and body.scale, which Build must have filled in first. An empty string means
// body.btShape is set; any other result leaves btShape as it was, which is null after Build's
// RemoveFromWorld.
std::string PhysicsWorld::Impl::BuildShape(Body& body) {
    const ColliderShape& s = body.shape;
    const Vec3 scale = body.mover != nullptr ? kVecOne : AbsScale(body.scale);
    if (!Finite(s.center) || !Finite(scale)) return "the shape has a coordinate that is not a finite number";
    switch (s.kind) {
        case ColliderShape::Kind::Box: {
            const Vec3 half = 0.5f * s.size * scale;
            if (!Finite(half) || half.x <= 0.0f || half.y <= 0.0f || half.z <= 0.0f) {
                return "the box has an edge of no length (size and scale must be above 0)";
            }
            // Half extents of (1, 0.02, 1) get a margin of 0.01, half the smallest; from a
            // smallest half extent of 0.08 upwards the margin stays 0.04.
            auto box = std::make_unique<btBoxShape>(ToBt(half));
            // Bullet shrinks a box by its margin; a thin box gets a margin that fits it.
            box->setMargin(std::min(kDefaultMargin, 0.5f * std::min({half.x, half.y, half.z})));
            body.btShape = std::move(box);
            return {};
        }
        case ColliderShape::Kind::Sphere: {
            // The shape must stay round, so the largest axis wins: radius 0.5 at scale (1, 3, 2)
            // gives 1.5.
            const float r = s.radius * std::max({scale.x, scale.y, scale.z});
            if (!std::isfinite(r) || r <= 0.0f)
                return "the sphere has no radius (radius and scale must be above 0)";
            body.btShape = std::make_unique<btSphereShape>(r);
            return {};
        }
        case ColliderShape::Kind::Capsule: {
            const float r = s.radius * std::max(scale.x, scale.z);
            const float h = s.height * scale.y;
            if (!std::isfinite(r) || !std::isfinite(h) || r <= 0.0f || h < 0.0f) {
                return "the capsule has no radius or a negative height";
            }
            // Bullet wants the distance between the cap centres, not the full height: height 2 and
            // radius 0.5 give 1. Height 0.6 with that radius would give -0.4, so it is clamped to
            // 0 and the capsule becomes a sphere.
            body.btShape = std::make_unique<btCapsuleShape>(r, std::max(0.0f, h - 2.0f * r));
            return {};
        }
        case ColliderShape::Kind::Mesh: {
            if (s.mesh == nullptr) return "the collider has no mesh";
            if (std::string problem = s.mesh->Problem(); !problem.empty()) return problem;
            if (body.scale.x == 0.0f || body.scale.y == 0.0f || body.scale.z == 0.0f) {
                return "the mesh is scaled to nothing";
            }
            // Bullet reads these vectors in place, so they live in the body and must not change
            // while the shape exists. Clearing them here relies on RemoveFromWorld having dropped
            // the old shape.
            body.meshVertices.clear();
            body.meshIndices.clear();
            for (const Vec3& v : s.mesh->vertices) {
                body.meshVertices.insert(body.meshVertices.end(), {v.x, v.y, v.z});
            }
            const auto& tris = s.mesh->triangles;
            for (std::size_t i = 0; i + 2 < tris.size(); i += 3) {
                // The length of the cross product is twice the area, so the test below drops
                // triangles of up to 1e-12 square metres, measured before scaling. Their vertices
                // stay in the array, so the other indices need no renumbering.
                const Vec3& a = s.mesh->vertices[tris[i]];
                const Vec3& b = s.mesh->vertices[tris[i + 1]];
                const Vec3& c = s.mesh->vertices[tris[i + 2]];
                // Zero-area triangles upset the narrow phase and add nothing.
                if (glm::length(glm::cross(b - a, c - a)) <= 2e-12f) continue;
                body.meshIndices.insert(body.meshIndices.end(),
                                        {static_cast<int>(tris[i]), static_cast<int>(tris[i + 1]),
                                         static_cast<int>(tris[i + 2])});
            }
            body.meshArray = std::make_unique<btTriangleIndexVertexArray>(
                static_cast<int>(body.meshIndices.size() / 3), body.meshIndices.data(), 3 * sizeof(int),
                static_cast<int>(body.meshVertices.size() / 3), body.meshVertices.data(),
                3 * sizeof(btScalar));
            auto mesh = std::make_unique<btBvhTriangleMeshShape>(body.meshArray.get(), true, true);
            // The vertices were copied unscaled; the scale is applied here with its signs, so a
            // mirrored object gets a mirrored mesh.
            mesh->setLocalScaling(ToBt(body.scale));
            body.btShape = std::move(mesh);
            return {};
        }
    }
    return "unknown shape";
}

// What the body is built from is recorded before anything can fail. Sync then finds no difference
// on a broken collider and tries again only once something changed, not at every step.
void PhysicsWorld::Impl::Build(Body& body) {
    RemoveFromWorld(body);
    Collider& collider = *body.collider;
    SceneObject& owner = collider.Owner();
    body.shape = collider.Shape();
    body.meshStamp = MeshStamp(body.shape);
    body.scale = collider.GetTransform().LossyScale();
    body.layer = owner.Layer();
    body.root = owner.Root().Id();
    body.trigger = body.mover == nullptr && collider.isTrigger;
    // BuildShape would quietly turn such a capsule into a sphere; a mover is refused instead.
    // Radius 0.5 needs a height of at least 1.
    if (body.mover != nullptr && body.mover->height < 2.0f * body.mover->radius) {
        SetProblem(collider, "the mover's height is below twice its radius");
        return;
    }
    if (std::string problem = BuildShape(body); !problem.empty()) {
        SetProblem(collider, problem);
        return;
    }
    collider.problem_.clear();
    body.pose = PoseOf(body);
    body.object = std::make_unique<btCollisionObject>();
    int flags = body.shape.kind == ColliderShape::Kind::Mesh ? btCollisionObject::CF_STATIC_OBJECT
                                                             : btCollisionObject::CF_KINEMATIC_OBJECT;
    if (body.mover != nullptr) flags |= btCollisionObject::CF_CHARACTER_OBJECT;
    if (body.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    body.object->setCollisionFlags(flags);
    body.object->setCollisionShape(body.btShape.get());
    body.object->setWorldTransform(body.pose);
    // BodyOf reads this pointer back, also from within PairFilter, so it is set before the object
    // enters the world, and the body must keep its address while the object exists.
    body.object->setUserPointer(&body);
    AddToWorld(body);
    // Forced because boxMin and boxMax may still hold the box of an earlier build, which the new
    // broad-phase entry knows nothing of.
    UpdateBox(body, true);
    if (body.mover != nullptr) {
        // Recording the position keeps the next Sync from taking it for a move by hand. The mover
        // starts at rest and without ground.
        body.moverPosition = collider.GetTransform().Position();
        body.fallSpeed = 0.0f;
        body.grounded = false;
    }
}

// Logs only when the text differs from the last one. Build clears the text on success, so a
// problem that comes back is logged again.
void PhysicsWorld::Impl::SetProblem(Collider& collider, const std::string& problem) {
    if (collider.problem_ != problem) {
        std::cerr << "physics: collider on \"" << collider.Owner().Name() << "\" left out: " << problem
                  << "\n";
    }
    collider.problem_ = problem;
}

void PhysicsWorld::Impl::AddToWorld(Body& body) {
    // One bit per layer: layer 3 gives group 8. The shift is unsigned so that layer 31 works too.
    // The mask is a copy of the settings at the time of adding.
    const int group = static_cast<int>(1u << static_cast<unsigned>(body.layer));
    const int mask = static_cast<int>(settings.ContactMask(body.layer));
    collisionWorld->addCollisionObject(body.object.get(), group, mask);
}

// Users go before what they point to: the object leaves the world, then the object, the shape and
// the mesh array are freed. A body without an object just drops its shapes.
void PhysicsWorld::Impl::RemoveFromWorld(Body& body) {
    if (body.object != nullptr) collisionWorld->removeCollisionObject(body.object.get());
    body.object.reset();
    body.btShape.reset();
    body.meshArray.reset();
}

// Compares addresses and counts without reading the vertices, so an edit in place that keeps both
// leaves the stamp the same.
std::array<std::uintptr_t, 4> PhysicsWorld::Impl::MeshStamp(const ColliderShape& shape) {
    if (shape.mesh == nullptr) return {};
    const TriangleMesh& mesh = *shape.mesh;
    return {reinterpret_cast<std::uintptr_t>(mesh.vertices.data()), mesh.vertices.size(),
            reinterpret_cast<std::uintptr_t>(mesh.triangles.data()), mesh.triangles.size()};
}

void PhysicsWorld::Impl::Sync(Body& body, std::uint64_t mark) {
    Collider& collider = *body.collider;
    SceneObject& owner = collider.Owner();
    const Transform& transform = collider.GetTransform();
    const ColliderShape shape = collider.Shape();
    const bool trigger = body.mover == nullptr && collider.isTrigger;
    // Root and scale change only with a transform (a re-parenting, a scale), so an unmoved
    // body skips the walks up its parent chain.
    const bool moved = transform.LastChange() > body.syncedAt;
    // Stored ahead of the returns below, so rebuilt and invalid bodies count as synced as well.
    body.syncedAt = mark;
    // Shape, layer and trigger can change without the transform, so they are compared on every
    // sync. A mover is built at scale one, so its scale is not compared.
    if (shape != body.shape || MeshStamp(shape) != body.meshStamp || owner.Layer() != body.layer ||
        trigger != body.trigger ||
        (moved && (owner.Root().Id() != body.root ||
                   (body.mover == nullptr && transform.LossyScale() != body.scale)))) {
        Build(body);
        return;
    }
    if (!body.Valid() || !moved) return;
    if (body.mover != nullptr) {
        const Vec3 position = transform.Position();
        // An equal position means the change came from the mover's own placing or did not shift
        // the object, so the capsule does not jump.
        if (position != body.moverPosition) PlaceMover(body, position);
        return;
    }
    const btTransform pose = PoseOf(body);
    if (pose == body.pose) return;
    body.pose = pose;
    body.object->setWorldTransform(pose);
    UpdateBox(body);
}

void PhysicsWorld::Impl::UpdateBox(Body& body, bool force) {
    btVector3 lo;
    btVector3 hi;
    body.btShape->getAabb(body.object->getWorldTransform(), lo, hi);
    // As Bullet grows every box: contacts are kept out to this distance.
    const btVector3 threshold(gContactBreakingThreshold, gContactBreakingThreshold,
                              gContactBreakingThreshold);
    lo -= threshold;
    hi += threshold;
    // Leaving the threshold aside, a body spanning 0 to 1 holds -0.25 to 1.25. Moved by 0.2 it
    // still fits; moved by 0.3 it reaches 1.3 and gets a new box of 0.05 to 1.55.
    if (!force && body.boxMin.x() <= lo.x() && body.boxMin.y() <= lo.y() && body.boxMin.z() <= lo.z() &&
        hi.x() <= body.boxMax.x() && hi.y() <= body.boxMax.y() && hi.z() <= body.boxMax.z()) {
        return;
    }
    // Static meshes never walk: their box stays tight.
    const bool moving = body.shape.kind != ColliderShape::Kind::Mesh;
    const btVector3 margin = moving ? btVector3(kBoxMargin, kBoxMargin, kBoxMargin) : btVector3(0, 0, 0);
    body.boxMin = lo - margin;
    body.boxMax = hi + margin;
    broadphase.setAabb(body.object->getBroadphaseHandle(), body.boxMin, body.boxMax, dispatcher.get());
}

void PhysicsWorld::Impl::SyncAll() {
    // One mark, taken before any transform is read, serves the whole pass. The loop walks bodies
    // itself, so nothing Sync calls may erase an entry.
    const std::uint64_t mark = Transform::MarkChanges();
    for (auto& [id, body] : bodies) Sync(*body, mark);
}

}  // namespace engine
