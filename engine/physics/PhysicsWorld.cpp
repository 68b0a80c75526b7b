#include "engine/physics/PhysicsWorld.h"

#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <BulletCollision/CollisionShapes/btTriangleShape.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkPairDetector.h>
#include <BulletCollision/NarrowPhaseCollision/btPointCollector.h>
#include <BulletCollision/NarrowPhaseCollision/btVoronoiSimplexSolver.h>
#include <BulletDynamics/Character/btKinematicCharacterController.h>
#include <LinearMath/btIDebugDraw.h>
#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <iostream>
#include <iterator>
#include <map>
#include <set>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/CharacterMover.h"
#include "engine/physics/Collider.h"
#include "engine/physics/TriangleMesh.h"

namespace engine {
namespace {

constexpr float kMaxCastDistance = 10000.0f;  // metres; Bullet needs a finite end point
constexpr float kMinSweep = 1e-6f;            // metres; shorter sweeps divide by ~0 inside Bullet
constexpr float kInsideProbe = 1e-4f;         // metres; radius of the sphere that tests a ray's origin
constexpr btScalar kDefaultMargin = 0.04f;    // Bullet's own collision margin, metres

const Vec4 kColourSolid{0.3f, 0.8f, 1.0f, 1.0f};
const Vec4 kColourTrigger{1.0f, 0.8f, 0.2f, 1.0f};
const Vec4 kColourMiss{0.2f, 1.0f, 0.2f, 1.0f};
const Vec4 kColourHit{1.0f, 0.2f, 0.2f, 1.0f};
const Vec4 kColourNormal{1.0f, 1.0f, 0.2f, 1.0f};

btVector3 ToBt(const Vec3& v) {
    return {v.x, v.y, v.z};
}
Vec3 FromBt(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
btQuaternion ToBt(const Quat& q) {
    return {q.x, q.y, q.z, q.w};
}

bool Finite(const Vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Fills DebugLines from Bullet's wireframe drawing.
class LineCollector : public btIDebugDraw {
public:
    explicit LineCollector(DebugLines& lines) : lines_(lines) {}
    void drawLine(const btVector3& from, const btVector3& to, const btVector3& colour) override {
        lines_.Add(FromBt(from), FromBt(to), Vec4{colour.x(), colour.y(), colour.z(), 1.0f});
    }
    void drawContactPoint(const btVector3&, const btVector3&, btScalar, int, const btVector3&) override {}
    void reportErrorWarning(const char*) override {}
    void draw3dText(const btVector3&, const char*) override {}
    void setDebugMode(int mode) override { mode_ = mode; }
    int getDebugMode() const override { return mode_; }

private:
    DebugLines& lines_;
    int mode_ = DBG_DrawWireframe;
};

}  // namespace

struct PhysicsWorld::Impl {
    // One collider in the Bullet world. Invalid bodies (a degenerate shape) stay listed without
    // a Bullet object, so that fixing the shape brings them in at the next step.
    struct Body {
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
        std::unique_ptr<btCollisionObject> object;  // a btPairCachingGhostObject for movers
        std::vector<btScalar> meshVertices;         // copies the mesh shape reads
        std::vector<int> meshIndices;
        std::unique_ptr<btTriangleIndexVertexArray> meshArray;
        std::unique_ptr<btKinematicCharacterController> controller;
        btTransform pose = btTransform::getIdentity();
        Vec3 moverPosition{0.0f};   // the object's position after the mover last placed it
        float groundHeight = 0.0f;  // feet height on the last walkable ground, metres
        bool grounded = false;
        bool movedSinceStep = false;

        bool Valid() const { return object != nullptr; }
    };

    // Which broad-phase pairs are kept: a trigger or a mover on one side (nothing else ever
    // needs narrow-phase pairs here), different roots, and layers that may contact.
    struct PairFilter : btOverlapFilterCallback {
        const PhysicsSettings* settings = nullptr;
        bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
            const Body* a = BodyOf(p0);
            const Body* b = BodyOf(p1);
            if (a == nullptr || b == nullptr) return true;  // Bullet's own temporary objects
            if (a->root == b->root) return false;
            if (!a->trigger && !b->trigger && a->mover == nullptr && b->mover == nullptr) return false;
            return settings->LayersContact(a->layer, b->layer);
        }
    };

    explicit Impl(World& w) : world(w) {
        dispatcher = std::make_unique<btCollisionDispatcher>(&configuration);
        collisionWorld = std::make_unique<btCollisionWorld>(dispatcher.get(), &broadphase, &configuration);
        filter.settings = &settings;
        broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&filter);
        broadphase.getOverlappingPairCache()->setInternalGhostPairCallback(&ghostPairs);
        // Poses are pushed by hand when they change, so Bullet need not refresh every box.
        collisionWorld->setForceUpdateAllAabbs(false);
        // The mover's sweeps read this; with any allowed penetration Bullet reports hit
        // fractions of only 0 or 1 and the capsule sinks into the ground.
        collisionWorld->getDispatchInfo().m_allowedCcdPenetration = 0.0f;
    }

    ~Impl() {
        for (auto& [id, body] : bodies) RemoveFromWorld(*body);
        bodies.clear();
    }

    static const Body* BodyOf(const btBroadphaseProxy* proxy) {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return object == nullptr ? nullptr : static_cast<const Body*>(object->getUserPointer());
    }
    static const Body* BodyOf(const btCollisionObject* object) {
        return static_cast<const Body*>(object->getUserPointer());
    }

    Body* Find(const Collider& collider) const {
        auto found = bodies.find(collider.Id());
        return found == bodies.end() ? nullptr : found->second.get();
    }

    // ---- building

    static Vec3 AbsScale(const Vec3& s) { return {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)}; }

    btTransform PoseOf(const Body& body) const {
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

    // Builds the Bullet shape for body.shape at body.scale; the reason when it cannot.
    std::string BuildShape(Body& body) {
        const ColliderShape& s = body.shape;
        const Vec3 scale = body.mover != nullptr ? kVecOne : AbsScale(body.scale);
        if (!Finite(s.center) || !Finite(scale))
            return "the shape has a coordinate that is not a finite number";
        switch (s.kind) {
            case ColliderShape::Kind::Box: {
                const Vec3 half = 0.5f * s.size * scale;
                if (!Finite(half) || half.x <= 0.0f || half.y <= 0.0f || half.z <= 0.0f) {
                    return "the box has an edge of no length (size and scale must be above 0)";
                }
                auto box = std::make_unique<btBoxShape>(ToBt(half));
                // Bullet shrinks a box by its margin; a thin box gets a margin that fits it.
                box->setMargin(std::min(kDefaultMargin, 0.5f * std::min({half.x, half.y, half.z})));
                body.btShape = std::move(box);
                return {};
            }
            case ColliderShape::Kind::Sphere: {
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
                body.btShape = std::make_unique<btCapsuleShape>(r, std::max(0.0f, h - 2.0f * r));
                return {};
            }
            case ColliderShape::Kind::Mesh: {
                if (s.mesh == nullptr) return "the collider has no mesh";
                if (std::string problem = s.mesh->Problem(); !problem.empty()) return problem;
                if (body.scale.x == 0.0f || body.scale.y == 0.0f || body.scale.z == 0.0f) {
                    return "the mesh is scaled to nothing";
                }
                body.meshVertices.clear();
                body.meshIndices.clear();
                for (const Vec3& v : s.mesh->vertices) {
                    body.meshVertices.insert(body.meshVertices.end(), {v.x, v.y, v.z});
                }
                const auto& tris = s.mesh->triangles;
                for (std::size_t i = 0; i + 2 < tris.size(); i += 3) {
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
                mesh->setLocalScaling(ToBt(body.scale));
                body.btShape = std::move(mesh);
                return {};
            }
        }
        return "unknown shape";
    }

    // (Re)builds the body from its collider; leaves it invalid and says why when it cannot.
    void Build(Body& body) {
        RemoveFromWorld(body);
        Collider& collider = *body.collider;
        SceneObject& owner = collider.Owner();
        body.shape = collider.Shape();
        body.meshStamp = MeshStamp(body.shape);
        body.scale = collider.GetTransform().LossyScale();
        body.layer = owner.Layer();
        body.root = owner.Root().Id();
        body.trigger = body.mover == nullptr && collider.isTrigger;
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
        if (body.mover != nullptr) {
            auto ghost = std::make_unique<btPairCachingGhostObject>();
            ghost->setCollisionFlags(btCollisionObject::CF_CHARACTER_OBJECT);
            body.object = std::move(ghost);
        } else {
            body.object = std::make_unique<btCollisionObject>();
            int flags = body.shape.kind == ColliderShape::Kind::Mesh ? btCollisionObject::CF_STATIC_OBJECT
                                                                     : btCollisionObject::CF_KINEMATIC_OBJECT;
            if (body.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
            body.object->setCollisionFlags(flags);
        }
        body.object->setCollisionShape(body.btShape.get());
        body.object->setWorldTransform(body.pose);
        body.object->setUserPointer(&body);
        AddToWorld(body);
        if (body.mover != nullptr) {
            auto* ghost = static_cast<btPairCachingGhostObject*>(body.object.get());
            body.controller = std::make_unique<btKinematicCharacterController>(
                ghost, static_cast<btConvexShape*>(body.btShape.get()), body.mover->stepOffset,
                btVector3(0, 1, 0));
            // Sweep the whole world: the ghost's own pair list lags a fast move by a step.
            body.controller->setUseGhostSweepTest(false);
            // Bullet leaves up to 0.2 m of penetration alone by default; a capsule that ends a
            // step inside an edge would then creep into the wall frame by frame.
            body.controller->setMaxPenetrationDepth(0.01f);
            ApplyMoverSettings(body);
            // The controller turns its ghost to match the up it is given (it starts from +z);
            // the capsule stands along world y, so put it upright again.
            ghost->setWorldTransform(body.pose);
            body.moverPosition = collider.GetTransform().Position();
            body.groundHeight = body.moverPosition.y;
            body.grounded = false;
        }
    }

    void SetProblem(Collider& collider, const std::string& problem) {
        if (collider.problem_ != problem) {
            std::cerr << "physics: collider on \"" << collider.Owner().Name() << "\" left out: " << problem
                      << "\n";
        }
        collider.problem_ = problem;
    }

    void AddToWorld(Body& body) {
        const int group = static_cast<int>(1u << static_cast<unsigned>(body.layer));
        const int mask = static_cast<int>(settings.ContactMask(body.layer));
        collisionWorld->addCollisionObject(body.object.get(), group, mask);
    }

    void RemoveFromWorld(Body& body) {
        body.controller.reset();
        if (body.object != nullptr) collisionWorld->removeCollisionObject(body.object.get());
        body.object.reset();
        body.btShape.reset();
        body.meshArray.reset();
    }

    void ApplyMoverSettings(Body& body) {
        const CharacterMover& mover = *body.mover;
        body.controller->setStepHeight(std::max(0.0f, mover.stepOffset));
        // Bullet's own slope test drops ground contacts steeper than the limit, and the rounded
        // foot meets a step's edge at a steep angle: slow movers then sink through the edge
        // instead of climbing. So Bullet takes any ground and Move applies the limit after.
        body.controller->setMaxSlope(89.0f * kDegToRad);
        // Also sets the mover's up to oppose gravity; zero gravity keeps the up it had.
        body.controller->setGravity(ToBt(settings.gravity));
    }

    // ---- the step

    // Tells a mesh that was replaced (new arrays or counts) from the one that was built.
    static std::array<std::uintptr_t, 4> MeshStamp(const ColliderShape& shape) {
        if (shape.mesh == nullptr) return {};
        const TriangleMesh& mesh = *shape.mesh;
        return {reinterpret_cast<std::uintptr_t>(mesh.vertices.data()), mesh.vertices.size(),
                reinterpret_cast<std::uintptr_t>(mesh.triangles.data()), mesh.triangles.size()};
    }

    // Pose from the transform; a rebuild when the shape, scale, layer or root changed.
    void Sync(Body& body) {
        Collider& collider = *body.collider;
        SceneObject& owner = collider.Owner();
        const ColliderShape shape = collider.Shape();
        const bool trigger = body.mover == nullptr && collider.isTrigger;
        if (shape != body.shape || MeshStamp(shape) != body.meshStamp || owner.Layer() != body.layer ||
            owner.Root().Id() != body.root || trigger != body.trigger ||
            (body.mover == nullptr && collider.GetTransform().LossyScale() != body.scale)) {
            Build(body);
            return;
        }
        if (!body.Valid()) return;
        if (body.mover != nullptr) {
            const Vec3 position = collider.GetTransform().Position();
            if (position != body.moverPosition) PlaceMover(body, position);
            return;
        }
        const btTransform pose = PoseOf(body);
        if (pose == body.pose) return;
        body.pose = pose;
        body.object->setWorldTransform(pose);
        collisionWorld->updateSingleAabb(body.object.get());
    }

    // The transform was moved by hand: the capsule jumps there and looks for ground again.
    void PlaceMover(Body& body, const Vec3& position) {
        // Not reset(): that empties the ghost's pair list, which Bullet refills only when
        // bounding boxes newly overlap, and the mover would then sink into what it stands in.
        body.controller->warp(ToBt(position + body.mover->center));
        body.pose = body.object->getWorldTransform();
        body.moverPosition = position;
        body.groundHeight = position.y;
        body.grounded = false;
        collisionWorld->updateSingleAabb(body.object.get());
    }

    // What stands under a mover: Bullet's controller steps up, forward and down, but leaves a
    // landed capsule hovering and lets a round foot slide up any edge; this sweep settles both.
    struct Support {
        bool found = false;
        float drop = 0.0f;     // metres from the capsule's bottom down to the support, >= 0
        float normalY = 1.0f;  // up component of the support's normal
        float pointY = 0.0f;   // height of the touch, metres
    };

    struct SupportCallback : btCollisionWorld::ClosestConvexResultCallback {
        SupportCallback(const btVector3& from, const btVector3& to, const btCollisionObject* self)
            : ClosestConvexResultCallback(from, to), me(self) {
            m_collisionFilterGroup = self->getBroadphaseHandle()->m_collisionFilterGroup;
            m_collisionFilterMask = self->getBroadphaseHandle()->m_collisionFilterMask;
        }
        const btCollisionObject* me;
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
            return object != me && object->hasContactResponse() &&
                   ClosestConvexResultCallback::needsCollision(proxy);
        }
    };

    Support FindSupport(const Body& body, const btVector3& centre) const {
        const auto& capsule = static_cast<const btCapsuleShape&>(*body.btShape);
        // The foot sphere, a skin thinner than the capsule, so walls beside it are not ground.
        constexpr float kSkin = 0.02f;
        const float radius = capsule.getRadius() - kSkin;
        const btVector3 foot = centre - btVector3(0, capsule.getHalfHeight(), 0);
        const float reach = std::max(0.0f, body.mover->stepOffset) + kSkin;
        btSphereShape sphere(std::max(radius, 0.01f));
        btTransform from = btTransform::getIdentity();
        btTransform to = btTransform::getIdentity();
        from.setOrigin(foot);
        to.setOrigin(foot - btVector3(0, reach, 0));
        SupportCallback callback(from.getOrigin(), to.getOrigin(), body.object.get());
        collisionWorld->convexSweepTest(&sphere, from, to, callback, 0.0f);
        Support support;
        if (!callback.hasHit()) return support;
        support.found = true;
        support.drop = std::max(0.0f, callback.m_closestHitFraction * reach - kSkin);
        support.normalY = callback.m_hitNormalWorld.normalized().y();
        support.pointY = callback.m_hitPointWorld.y();
        return support;
    }

    void Move(Body& body, const Vec3& displacement, float deltaTime) {
        ApplyMoverSettings(body);
        const CharacterMover& mover = *body.mover;
        const Vec3 position = body.collider->GetTransform().Position();
        if (position != body.moverPosition) PlaceMover(body, position);
        const btVector3 start = body.object->getWorldTransform().getOrigin();
        body.controller->setWalkDirection(ToBt(displacement));
        body.controller->preStep(collisionWorld.get());
        body.controller->playerStep(collisionWorld.get(), std::max(0.0f, deltaTime));

        btVector3 centre = body.object->getWorldTransform().getOrigin();
        const Support support = FindSupport(body, centre);
        centre.setY(centre.y() - support.drop);  // snaps down within a step, lands without hovering
        const float walkableY = std::cos(std::clamp(mover.slopeLimit, 0.0f, 90.0f) * kDegToRad) - 1e-4f;
        const bool walkable = support.found && support.normalY >= walkableY;
        const float feet = centre.y() - mover.center.y;
        // Risen more than a step above the last walkable ground, or resting on an edge or slope
        // that high: it slid up something it may not climb, and stops as at a wall.
        const float highest = body.groundHeight + std::max(0.0f, mover.stepOffset) + 0.01f;
        if (feet > highest || (support.found && !walkable && support.pointY > highest)) {
            centre = start;
        } else if (walkable) {
            body.groundHeight = feet;
        } else if (!support.found) {
            body.groundHeight = std::min(body.groundHeight, feet);
        }
        body.controller->warp(centre);
        body.pose = body.object->getWorldTransform();
        collisionWorld->updateSingleAabb(body.object.get());
        body.grounded = support.found;
        body.movedSinceStep = true;
        body.collider->GetTransform().SetPosition(FromBt(centre) - mover.center);
        body.moverPosition = body.collider->GetTransform().Position();
    }

    void SyncAll() {
        for (auto& [id, body] : bodies) Sync(*body);
    }

    void StepPhysics() {
        queryLines.Clear();
        const float dt = world.GetTime().deltaTime;
        SyncAll();
        // Movers nobody moved since the last step still fall.
        for (auto& [id, body] : bodies) {
            if (body->mover != nullptr && body->Valid() && !body->movedSinceStep && !body->grounded) {
                Move(*body, kVecZero, dt);
            }
            body->movedSinceStep = false;
        }

        collisionWorld->computeOverlappingPairs();
        // Fresh contact points every step: a persistent point could outlive the overlap it saw.
        for (int i = 0; i < dispatcher->getNumManifolds(); ++i)
            dispatcher->getManifoldByIndexInternal(i)->clearManifold();
        btOverlappingPairCache* pairCache = broadphase.getOverlappingPairCache();
        dispatcher->dispatchAllCollisionPairs(pairCache, collisionWorld->getDispatchInfo(), dispatcher.get());

        std::vector<std::pair<InstanceId, InstanceId>> current;
        btManifoldArray manifolds;
        btBroadphasePairArray& pairs = pairCache->getOverlappingPairArray();
        for (int i = 0; i < pairs.size(); ++i) {
            btBroadphasePair& pair = pairs[i];
            const Body* a = BodyOf(pair.m_pProxy0);
            const Body* b = BodyOf(pair.m_pProxy1);
            if (a == nullptr || b == nullptr || pair.m_algorithm == nullptr) continue;
            if (!a->trigger && !b->trigger) continue;
            // Roots and layers may have changed since Bullet made the pair.
            if (a->root == b->root || !settings.LayersContact(a->layer, b->layer)) continue;
            manifolds.resize(0);
            pair.m_algorithm->getAllContactManifolds(manifolds);
            bool touching = false;
            for (int m = 0; m < manifolds.size() && !touching; ++m) {
                for (int p = 0; p < manifolds[m]->getNumContacts(); ++p) {
                    if (manifolds[m]->getContactPoint(p).getDistance() <= 0.0f) {
                        touching = true;
                        break;
                    }
                }
            }
            if (touching) current.emplace_back(std::min(a->id, b->id), std::max(a->id, b->id));
        }
        std::sort(current.begin(), current.end());
        current.erase(std::unique(current.begin(), current.end()), current.end());

        std::vector<std::pair<InstanceId, InstanceId>> began;
        std::set_difference(current.begin(), current.end(), overlaps.begin(), overlaps.end(),
                            std::back_inserter(began));
        overlaps = std::move(current);

        // Collected; now handed out, outside every Bullet call.
        std::vector<std::pair<Ref<Collider>, Ref<Collider>>> contacts;
        contacts.reserve(began.size());
        for (const auto& [a, b] : began)
            contacts.emplace_back(bodies.at(a)->collider, bodies.at(b)->collider);
        for (auto& [a, b] : contacts) {
            Deliver(a, b);
            Deliver(b, a);
        }
    }

    static void Deliver(const Ref<Collider>& self, const Ref<Collider>& other) {
        if (!self || !other) return;
        std::vector<Ref<Behaviour>> receivers;
        for (const auto& component : self->Owner().Components()) {
            if (auto* behaviour = dynamic_cast<Behaviour*>(component.get());
                behaviour && behaviour->IsActiveAndEnabled()) {
                receivers.emplace_back(behaviour);
            }
        }
        for (const Ref<Behaviour>& receiver : receivers) {
            // An earlier handler may have destroyed either side or switched the receiver off.
            if (!other || !receiver || !receiver->IsActiveAndEnabled()) continue;
            receiver->OnTriggerContact(*other);
        }
    }

    void ForgetOverlaps(InstanceId id) {
        std::erase_if(overlaps, [id](const auto& pair) { return pair.first == id || pair.second == id; });
    }

    // ---- queries

    bool Sees(const Body* body, std::uint32_t layerMask, TriggerHits triggers) const {
        return body != nullptr && (layerMask >> static_cast<unsigned>(body->layer) & 1u) != 0 &&
               (triggers == TriggerHits::Include || !body->trigger);
    }

    struct ContactCollector : btCollisionWorld::ContactResultCallback {
        const Impl* impl = nullptr;
        std::uint32_t layerMask = kAllLayers;
        TriggerHits triggers = TriggerHits::Include;
        const btCollisionObject* probe = nullptr;
        std::set<const btCollisionObject*> found;
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            return impl->Sees(BodyOf(proxy), layerMask, triggers);
        }
        btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* a, int, int,
                                 const btCollisionObjectWrapper* b, int, int) override {
            if (point.getDistance() > 0.0f) return 0;
            found.insert(a->getCollisionObject() == probe ? b->getCollisionObject()
                                                          : a->getCollisionObject());
            return 0;
        }
    };

    // The colliders that already hold a sphere of radius at centre: a cast from there skips them.
    std::set<const btCollisionObject*> Holding(const Vec3& centre, float radius, std::uint32_t layerMask,
                                               TriggerHits triggers) const {
        btSphereShape sphere(radius);
        btCollisionObject probe;
        probe.setCollisionShape(&sphere);
        btTransform pose = btTransform::getIdentity();
        pose.setOrigin(ToBt(centre));
        probe.setWorldTransform(pose);
        ContactCollector collector;
        collector.impl = this;
        collector.layerMask = layerMask;
        collector.triggers = triggers;
        collector.probe = &probe;
        collisionWorld->contactTest(&probe, collector);
        return std::move(collector.found);
    }

    // A closest-hit cast that sees only the layers, triggers and bodies the query asks for.
    template <class Closest>
    struct FilteredCallback : Closest {
        FilteredCallback(const btVector3& from, const btVector3& to) : Closest(from, to) {}
        const Impl* impl = nullptr;
        std::uint32_t layerMask = kAllLayers;
        TriggerHits triggers = TriggerHits::Include;
        const std::set<const btCollisionObject*>* skip = nullptr;
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
            return impl->Sees(BodyOf(proxy), layerMask, triggers) && skip->count(object) == 0;
        }
    };
    using RayCallback = FilteredCallback<btCollisionWorld::ClosestRayResultCallback>;
    using SweepCallback = FilteredCallback<btCollisionWorld::ClosestConvexResultCallback>;

    static CastHit MakeHit(const btCollisionObject* object, const btVector3& point, const btVector3& normal,
                           float distance) {
        const Body* body = BodyOf(object);
        CastHit hit;
        hit.point = FromBt(point);
        const btScalar length = normal.length();
        hit.normal = length > 0.0f ? FromBt(normal / length) : kVecUp;
        hit.distance = distance;
        hit.collider = body->collider;
        hit.object = &body->collider->Owner();
        return hit;
    }

    void DrawCast(const Vec3& from, const Vec3& to, const std::optional<CastHit>& hit, float radius) {
        if (!debugQueries) return;
        LineCollector drawer(queryLines);
        const Vec4 colour = hit ? kColourHit : kColourMiss;
        queryLines.Add(from, to, colour);
        if (radius > 0.0f) {
            btTransform pose = btTransform::getIdentity();
            pose.setOrigin(ToBt(to));
            drawer.drawSphere(radius, pose, btVector3(colour.r, colour.g, colour.b));
        }
        if (hit) queryLines.Add(hit->point, hit->point + 0.3f * hit->normal, kColourNormal);
    }

    // ---- geometry for the navigation bake

    // The 12 triangles of a box given by its 8 world corners (bit 0: +x, bit 1: +y, bit 2: +z),
    // each wound clockwise seen from outside, whatever mirroring the transform did.
    static void AppendBox(ColliderGeometry& out, const std::array<Vec3, 8>& corners) {
        const auto base = static_cast<std::uint32_t>(out.vertices.size());
        out.vertices.insert(out.vertices.end(), corners.begin(), corners.end());
        Vec3 centre{0.0f};
        for (const Vec3& c : corners) centre += c / 8.0f;
        // Each face as a loop of 4 corners.
        static constexpr std::array<std::array<std::uint32_t, 4>, 6> kFaces{{
            {0, 2, 6, 4},
            {1, 3, 7, 5},  // -x, +x
            {0, 1, 5, 4},
            {2, 3, 7, 6},  // -y, +y
            {0, 1, 3, 2},
            {4, 5, 7, 6},  // -z, +z
        }};
        for (const auto& face : kFaces) {
            const Vec3& a = corners[face[0]];
            const Vec3& b = corners[face[1]];
            const Vec3& c = corners[face[2]];
            const Vec3 faceCentre = 0.5f * (a + c);
            // The bake reads cross(b - a, c - a) as the front; make it point outwards.
            const bool outward = glm::dot(glm::cross(b - a, c - a), faceCentre - centre) >= 0.0f;
            const std::array<std::uint32_t, 4> loop =
                outward ? face : std::array<std::uint32_t, 4>{face[0], face[3], face[2], face[1]};
            out.triangles.insert(out.triangles.end(), {base + loop[0], base + loop[1], base + loop[2]});
            out.triangles.insert(out.triangles.end(), {base + loop[0], base + loop[2], base + loop[3]});
        }
    }

    ColliderGeometry GeometryOf(const Body& body) const {
        ColliderGeometry out;
        out.collider = body.collider;
        out.layer = body.layer;
        const Transform& transform = body.collider->GetTransform();
        const ColliderShape& s = body.shape;
        if (s.kind == ColliderShape::Kind::Mesh) {
            const Mat4 toWorld = transform.LocalToWorld();
            for (const Vec3& v : s.mesh->vertices) out.vertices.push_back(Vec3(toWorld * Vec4(v, 1.0f)));
            out.triangles = s.mesh->triangles;
            // A mirroring scale turns every triangle inside out.
            if (body.scale.x * body.scale.y * body.scale.z < 0.0f) {
                for (std::size_t i = 0; i + 2 < out.triangles.size(); i += 3)
                    std::swap(out.triangles[i + 1], out.triangles[i + 2]);
            }
            return out;
        }
        out.convex = true;
        std::array<Vec3, 8> corners;
        if (s.kind == ColliderShape::Kind::Box) {
            const Vec3 half = 0.5f * s.size;
            for (std::uint32_t i = 0; i < 8; ++i) {
                corners[i] = transform.TransformPoint(s.center + Vec3{(i & 1u) ? half.x : -half.x,
                                                                      (i & 2u) ? half.y : -half.y,
                                                                      (i & 4u) ? half.z : -half.z});
            }
        } else {
            // Spheres and capsules as their box, from the built (scaled) shape.
            btVector3 lo;
            btVector3 hi;
            body.btShape->getAabb(btTransform::getIdentity(), lo, hi);
            const btTransform& pose = body.object->getWorldTransform();
            for (std::uint32_t i = 0; i < 8; ++i) {
                const btVector3 local((i & 1u) ? hi.x() : lo.x(), (i & 2u) ? hi.y() : lo.y(),
                                      (i & 4u) ? hi.z() : lo.z());
                corners[i] = FromBt(pose(local));
            }
        }
        AppendBox(out, corners);
        return out;
    }

    World& world;
    btDefaultCollisionConfiguration configuration;
    std::unique_ptr<btCollisionDispatcher> dispatcher;
    btDbvtBroadphase broadphase;
    btGhostPairCallback ghostPairs;
    PairFilter filter;
    std::unique_ptr<btCollisionWorld> collisionWorld;
    PhysicsSettings settings;
    // Ordered by id, so every pass runs in a repeatable order.
    std::map<InstanceId, std::unique_ptr<Body>> bodies;
    std::vector<std::pair<InstanceId, InstanceId>> overlaps;  // sorted; lower id first
    bool debugQueries = false;
    DebugLines queryLines;
};

PhysicsWorld::PhysicsWorld(World& world) : impl_(std::make_unique<Impl>(world)) {}

PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::Step(FramePhase phase) {
    if (phase == FramePhase::Physics) impl_->StepPhysics();
}

void PhysicsWorld::OnSceneUnloaded() {
    impl_->overlaps.clear();
}

void PhysicsWorld::SyncColliders() {
    impl_->SyncAll();
}

void PhysicsWorld::SetSettings(const PhysicsSettings& settings) {
    impl_->settings = settings;
    for (auto& [id, body] : impl_->bodies) impl_->Build(*body);
}

const PhysicsSettings& PhysicsWorld::Settings() const {
    return impl_->settings;
}

std::optional<CastHit> PhysicsWorld::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance,
                                             std::uint32_t layerMask, TriggerHits triggers) {
    const float length = glm::length(direction);
    const float reach = std::min(maxDistance, kMaxCastDistance);
    if (!(length > 0.0f) || !(reach > 0.0f) || !Finite(origin)) return std::nullopt;
    const Vec3 unit = direction / length;
    const Vec3 end = origin + unit * reach;
    const auto skip = impl_->Holding(origin, kInsideProbe, layerMask, triggers);
    Impl::RayCallback callback(ToBt(origin), ToBt(end));
    callback.impl = impl_.get();
    callback.layerMask = layerMask;
    callback.triggers = triggers;
    callback.skip = &skip;
    impl_->collisionWorld->rayTest(ToBt(origin), ToBt(end), callback);
    std::optional<CastHit> hit;
    if (callback.hasHit()) {
        hit = Impl::MakeHit(callback.m_collisionObject, callback.m_hitPointWorld, callback.m_hitNormalWorld,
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
    const auto skip = impl_->Holding(origin, radius, layerMask, triggers);
    btSphereShape sphere(radius);
    btTransform from = btTransform::getIdentity();
    btTransform to = btTransform::getIdentity();
    from.setOrigin(ToBt(origin));
    to.setOrigin(ToBt(end));
    Impl::SweepCallback callback(from.getOrigin(), to.getOrigin());
    callback.impl = impl_.get();
    callback.layerMask = layerMask;
    callback.triggers = triggers;
    callback.skip = &skip;
    // No allowed penetration: with any, Bullet reports hit fractions of only 0 or 1.
    impl_->collisionWorld->convexSweepTest(&sphere, from, to, callback, 0.0f);
    std::optional<CastHit> hit;
    if (callback.hasHit()) {
        hit = Impl::MakeHit(callback.m_hitCollisionObject, callback.m_hitPointWorld,
                            callback.m_hitNormalWorld, callback.m_closestHitFraction * reach);
    }
    impl_->DrawCast(origin, hit ? origin + unit * hit->distance : end, hit, radius);
    return hit;
}

namespace {
// The nearest point of each triangle of a mesh, in the mesh's scaled local space.
struct NearestOnTriangles : btTriangleCallback {
    btVector3 target;
    btVector3 best;
    btScalar bestDistance = BT_LARGE_FLOAT;
    void processTriangle(btVector3* triangle, int, int) override {
        btTriangleShape shape(triangle[0], triangle[1], triangle[2]);
        shape.setMargin(0.0f);
        btSphereShape point(0.0f);
        btVoronoiSimplexSolver simplex;
        btGjkPairDetector gjk(&point, &shape, &simplex, nullptr);
        btGjkPairDetector::ClosestPointInput input;
        input.m_transformA.setIdentity();
        input.m_transformA.setOrigin(target);
        input.m_transformB.setIdentity();
        btPointCollector out;
        gjk.getClosestPoints(input, out, nullptr);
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
    return distance <= radius ? point : centre + offset * (radius / distance);
}
}  // namespace

Vec3 PhysicsWorld::ClosestPoint(const Collider& collider, const Vec3& point) const {
    const Impl::Body* body = impl_->Find(collider);
    if (body == nullptr || !body->Valid() || !Finite(point)) return point;
    const btTransform& pose = body->object->getWorldTransform();
    if (body->shape.kind == ColliderShape::Kind::Mesh) {
        NearestOnTriangles nearest;
        nearest.target = pose.invXform(ToBt(point));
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
            const btVector3 half = static_cast<const btBoxShape&>(*body->btShape).getHalfExtentsWithMargin();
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
            const btVector3 axis(0, std::clamp(local.y(), -half, half), 0);
            nearest = NearestOnBall(local, axis, capsule.getRadius());
            break;
        }
        case ColliderShape::Kind::Mesh:
            break;
    }
    return FromBt(pose(nearest));
}

std::vector<ColliderGeometry> PhysicsWorld::GatherGeometry(std::uint32_t layerMask) const {
    std::vector<ColliderGeometry> out;
    for (const auto& [id, body] : impl_->bodies) {
        if (!body->Valid() || body->trigger || body->mover != nullptr) continue;
        if ((layerMask >> static_cast<unsigned>(body->layer) & 1u) == 0) continue;
        out.push_back(impl_->GeometryOf(*body));
    }
    return out;
}

void PhysicsWorld::SetDebugQueries(bool on) {
    impl_->debugQueries = on;
}

const DebugLines& PhysicsWorld::QueryLines() const {
    return impl_->queryLines;
}

void PhysicsWorld::DrawColliders(DebugLines& lines) const {
    LineCollector drawer(lines);
    impl_->collisionWorld->setDebugDrawer(&drawer);
    for (const auto& [id, body] : impl_->bodies) {
        if (!body->Valid()) continue;
        const Vec4& c = body->trigger ? kColourTrigger : kColourSolid;
        impl_->collisionWorld->debugDrawObject(body->object->getWorldTransform(), body->btShape.get(),
                                               btVector3(c.r, c.g, c.b));
    }
    impl_->collisionWorld->setDebugDrawer(nullptr);
}

void PhysicsWorld::Add(Collider& collider) {
    auto body = std::make_unique<Impl::Body>();
    body->collider = &collider;
    body->mover = dynamic_cast<CharacterMover*>(&collider);
    body->id = collider.Id();
    Impl::Body& ref = *body;
    impl_->bodies[collider.Id()] = std::move(body);
    collider.problem_.clear();
    impl_->Build(ref);
}

void PhysicsWorld::Remove(Collider& collider) {
    auto found = impl_->bodies.find(collider.Id());
    if (found == impl_->bodies.end()) return;
    impl_->RemoveFromWorld(*found->second);
    impl_->bodies.erase(found);
    impl_->ForgetOverlaps(collider.Id());
}

bool PhysicsWorld::Contains(const Collider& collider) const {
    const Impl::Body* body = impl_->Find(collider);
    return body != nullptr && body->Valid();
}

void PhysicsWorld::MoveCharacter(CharacterMover& mover, const Vec3& displacement, float deltaTime) {
    Impl::Body* body = impl_->Find(mover);
    if (body == nullptr) return;
    impl_->Sync(*body);  // a changed capsule is rebuilt before it moves
    if (!body->Valid() || !Finite(displacement)) return;
    impl_->Move(*body, displacement, deltaTime);
}

bool PhysicsWorld::IsGrounded(const CharacterMover& mover) const {
    const Impl::Body* body = impl_->Find(mover);
    return body != nullptr && body->Valid() && body->grounded;
}

}  // namespace engine
