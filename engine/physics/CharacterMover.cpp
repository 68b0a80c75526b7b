#include "engine/physics/CharacterMover.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/core/Fields.h"
#include "engine/core/World.h"
#include "engine/physics/MeshSweep.h"
#include "engine/physics/PhysicsWorldImpl.h"

namespace engine {

void CharacterMover::Move(const Vec3& displacement) {
    if (!IsActiveAndEnabled()) return;
    GetWorld().GetService<PhysicsWorld>().MoveCharacter(*this, displacement, GetWorld().GetTime().deltaTime);
}

bool CharacterMover::IsGrounded() const {
    const PhysicsWorld* physics = GetWorld().FindService<PhysicsWorld>();
    return physics != nullptr && physics->IsGrounded(*this);
}

ColliderShape CharacterMover::Shape() const {
    return ColliderShape::Capsule(center, radius, height);
}

void CharacterMover::DeclareFields(FieldBuilder<CharacterMover>& fields) {
    fields.Add("center", &CharacterMover::center)
        .Add("radius", &CharacterMover::radius)
        .Add("height", &CharacterMover::height)
        .Add("stepOffset", &CharacterMover::stepOffset)
        .Add("slopeLimit", &CharacterMover::slopeLimit);
}

// ---- the solver behind Move, in the physics world
//
// Collide and slide on Bullet's convex sweeps, in two parts that never start a sweep touching
// the ground. The body (the capsule with its bottom raised by the step height) sweeps along
// the move and slides along walls; then a foot sphere sweeps down from that raised height,
// which climbs steps, follows slopes up and down and lands falls, and the slope limit decides
// whether the ground it finds may be walked onto. Sweeps stop a skin short of what they meet,
// so the next one starts clear. What the mover ignores (itself, its root's colliders, triggers,
// layers the matrix rules out) is decided from the broad-phase proxy, before any narrow-phase
// work.

namespace {

constexpr btScalar kSkin = 0.005f;         // metres a sweep stops short of what it meets
constexpr btScalar kFootInset = 0.02f;     // metres thinner than the capsule: a wall beside is no ground
constexpr btScalar kLeaveSurface = 1e-4f;  // metres a slide leans off the wall it runs along
constexpr btScalar kMinDepth = 1e-4f;      // metres of overlap worth pushing out of
constexpr btScalar kMinLift = 0.03f;       // metres the body clears the ground even with no step to climb
constexpr btScalar kClimb = 1e-3f;         // metres of rise the slope limit lets pass on any ground
constexpr btScalar kMaxFallSpeed = 55.0f;  // m/s
constexpr int kMaxSlides = 4;              // body sweeps along one move; a corner takes three
constexpr int kMaxPasses = 3;              // slide-and-land passes along one move

const btVector3 kUp(0, 1, 0);

// Whether the collider behind proxy blocks mover.
bool Blocks(const PhysicsBody& mover, const btBroadphaseProxy* proxy, const PhysicsSettings& settings) {
    if (proxy->m_clientObject == mover.object.get()) return false;
    const PhysicsBody* other = BodyOf(proxy);
    return other != nullptr && !other->trigger && other->root != mover.root &&
           settings.LayersContact(mover.layer, other->layer);
}

// Bullet's closest-hit callbacks, seeing only what blocks the mover.
template <class Closest>
struct Blocking : Closest {
    Blocking(const btVector3& from, const btVector3& to, const PhysicsBody& m, const PhysicsSettings& s)
        : Closest(from, to), mover(m), settings(s) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override { return Blocks(mover, proxy, settings); }
    const PhysicsBody& mover;
    const PhysicsSettings& settings;
};
using BlockingSweep = Blocking<btCollisionWorld::ClosestConvexResultCallback>;
using BlockingRay = Blocking<btCollisionWorld::ClosestRayResultCallback>;

// Sums the pushes out of every overlap deeper than kMinDepth; each contact adds only what the
// earlier ones left, so two faces meeting at an edge do not push twice.
struct Penetrations : btCollisionWorld::ContactResultCallback {
    Penetrations(const btCollisionObject& probe, const PhysicsBody& m, const PhysicsSettings& s)
        : self(probe), mover(m), settings(s) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override { return Blocks(mover, proxy, settings); }
    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* a, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        const btScalar depth = -point.getDistance();
        if (depth <= kMinDepth) return 0;
        // The normal points from the second object towards the first.
        const btVector3 out =
            a->getCollisionObject() == &self ? point.m_normalWorldOnB : -point.m_normalWorldOnB;
        const btScalar left = depth - push.dot(out);
        if (left > 0) push += out * left;
        return 0;
    }
    const btCollisionObject& self;
    const PhysicsBody& mover;
    const PhysicsSettings& settings;
    btVector3 push{0, 0, 0};
};

struct SweepHit {
    btScalar distance = 0;  // metres along the sweep to the touch
    btVector3 normal;       // unit, facing back along the sweep
    btVector3 point;        // the touch, world space
};

// One move of one mover. Positions are the full capsule's centre.
class MoverSolver {
public:
    MoverSolver(btCollisionWorld& world, const PhysicsBody& body, const PhysicsSettings& settings)
        : world_(world),
          body_(body),
          settings_(settings),
          radius_(static_cast<const btCapsuleShape&>(*body.btShape).getRadius()),
          halfHeight_(static_cast<const btCapsuleShape&>(*body.btShape).getHalfHeight()),
          stepOffset_(std::max(0.0f, body.mover->stepOffset)),
          // Raised enough to clear the ground, and keeping at least a ball at the top, so a
          // short capsule climbs only its straight part.
          lift_(std::min<btScalar>(std::max(stepOffset_, kMinLift), 2 * halfHeight_)),
          trunk_(radius_, 2 * halfHeight_ - lift_),
          foot_(std::max<btScalar>(radius_ - kFootInset, 0.01f)),
          walkableY_(std::cos(std::clamp(body.mover->slopeLimit, 0.0f, 90.0f) * kDegToRad) - 1e-4f) {}

    // One pass out of whatever moved into the body since the last move; the foot needs none,
    // as it lands from above.
    btVector3 Recover(const btVector3& centre) {
        btCollisionObject probe;
        probe.setCollisionShape(&trunk_);
        btTransform pose = btTransform::getIdentity();
        pose.setOrigin(TrunkCentre(centre));
        probe.setWorldTransform(pose);
        Penetrations penetrations(probe, body_, settings_);
        world_.contactTest(&probe, penetrations);
        return centre + penetrations.push;
    }

    // Moves by motion with collisions, then lands within a step plus fall; falls when there
    // is no ground. Returns whether it stands on something.
    bool Walk(btVector3& centre, btVector3 motion, btScalar fall) const {
        bool grounded = false;
        for (int pass = 0; pass < kMaxPasses; ++pass) {
            const btVector3 from = centre;
            btVector3 rest(0, 0, 0);
            centre = Slide(centre, motion, rest);
            std::optional<SweepHit> ground = Ground(centre, fall);
            if (ground && (TooHigh(*ground, from, centre) || !RoomAbove(centre, Rise(*ground)))) {
                centre = from;
                rest.setZero();
                ground = Ground(centre, fall);
            }
            centre.setY(centre.y() + (ground ? Rise(*ground) : -fall));
            grounded = ground.has_value();
            fall = 0;  // a move falls once
            if (rest.length2() < kMinSweep * kMinSweep) break;
            motion = rest;
        }
        return grounded;
    }

private:
    btScalar Feet(const btVector3& centre) const { return centre.y() - halfHeight_ - radius_; }
    btVector3 TrunkCentre(const btVector3& centre) const { return centre + kUp * (lift_ / 2); }

    // Sweeps the body along motion, sliding along walls. Ground it runs into ends the slide,
    // with the rest of the motion left for the next pass, once the foot has climbed onto it.
    btVector3 Slide(btVector3 centre, btVector3 motion, btVector3& rest) const {
        btVector3 lastWall(0, 0, 0);
        for (int i = 0; i < kMaxSlides && motion.length2() > kMinSweep * kMinSweep; ++i) {
            const std::optional<SweepHit> hit = Sweep(trunk_, TrunkCentre(centre), motion);
            if (!hit) return centre + motion;
            const btScalar length = motion.length();
            const btVector3 direction = motion / length;
            const btScalar advance = std::max<btScalar>(0, hit->distance - kSkin);
            centre += direction * advance;
            const btVector3 left = direction * (length - advance);
            btVector3 wall(hit->normal.x(), 0, hit->normal.z());
            const btScalar wallLength = wall.length();
            if (hit->normal.y() >= walkableY_ || wallLength < 1e-4f) {
                rest = left;
                return centre;
            }
            // Along the wall, never up it, a hair off it: a sweep that starts touching a wall and
            // runs along it by rounding a little into it would stop dead.
            wall /= wallLength;
            motion = left - wall * left.dot(wall) + wall * kLeaveSurface;
            // Turned back into the wall met before: a corner, with no way on between the two.
            if (motion.dot(lastWall) < 0) return centre;
            lastWall = wall;
        }
        return centre;
    }

    // The ground under the body: the foot sphere swept down from the body's bottom to a step
    // (and the fall) below the feet, and a skin more, so ground right at the feet is not missed.
    std::optional<SweepHit> Ground(const btVector3& centre, btScalar fall) const {
        const btVector3 foot = centre - kUp * (halfHeight_ - lift_);
        const btScalar reach = lift_ + stepOffset_ + fall + kFootInset + kSkin;
        return Sweep(foot_, foot, -kUp * reach);
    }

    // How far the capsule goes up (down: below 0) to stand where the foot sphere landed.
    btScalar Rise(const SweepHit& ground) const {
        return lift_ - std::max<btScalar>(0, ground.distance - kFootInset);
    }

    // Whether the body may rise that far (the foot only swept the space below it).
    bool RoomAbove(const btVector3& centre, btScalar rise) const {
        return rise <= kMinSweep || !Sweep(trunk_, TrunkCentre(centre), kUp * (rise + kSkin));
    }

    // Whether the ground found after moving from from to centre is a wall to the mover: up onto
    // a slope too steep, or onto an edge that is not that of a step (higher than stepOffset, or
    // with no walkable top).
    bool TooHigh(const SweepHit& ground, const btVector3& from, const btVector3& centre) const {
        const btScalar rise = ground.point.y() - Feet(from);
        if (rise <= kClimb || ground.normal.y() >= walkableY_) return false;
        return rise > stepOffset_ + kClimb || !WalkableBeyond(ground, centre);
    }

    // A round foot on a step's edge touches it at a slant whatever the step's top is like: the
    // surface just beyond the touch, away from the capsule's axis, tells a step from a steep slope.
    bool WalkableBeyond(const SweepHit& ground, const btVector3& centre) const {
        btVector3 outward(ground.point.x() - centre.x(), 0, ground.point.z() - centre.z());
        if (outward.length2() < 1e-8f) return false;
        constexpr btScalar kBeyond = 0.01f;  // metres past the touch
        constexpr btScalar kAbove = 0.05f;   // metres the probe starts above the touch
        const btVector3 from = ground.point + outward.normalized() * kBeyond + kUp * kAbove;
        const btVector3 to = from - kUp * (2 * kAbove);
        BlockingRay ray(from, to, body_, settings_);
        world_.rayTest(from, to, ray);
        return ray.hasHit() && ray.m_hitNormalWorld.normalized().y() >= walkableY_;
    }

    std::optional<SweepHit> Sweep(const btConvexShape& shape, const btVector3& from,
                                  const btVector3& motion) const {
        const btScalar length = motion.length();
        if (length < kMinSweep) return std::nullopt;
        const btVector3 to = from + motion;
        BlockingSweep callback(from, to, body_, settings_);
        // No allowed penetration: with any, Bullet reports hit fractions of only 0 or 1.
        SweepConvex(world_, shape, from, to, callback);
        if (!callback.hasHit()) return std::nullopt;
        SweepHit hit;
        hit.distance = callback.m_closestHitFraction * length;
        hit.normal = callback.m_hitNormalWorld.length2() > 0 ? callback.m_hitNormalWorld.normalized()
                                                             : -motion / length;
        if (hit.normal.dot(motion) > 0) hit.normal = -hit.normal;
        hit.point = callback.m_hitPointWorld;
        return hit;
    }

    btCollisionWorld& world_;
    const PhysicsBody& body_;
    const PhysicsSettings& settings_;
    btScalar radius_;
    btScalar halfHeight_;  // of the capsule's straight part
    btScalar stepOffset_;
    btScalar lift_;  // metres the body's bottom is raised above the capsule's
    btCapsuleShape trunk_;
    btSphereShape foot_;
    btScalar walkableY_;
};

}  // namespace

void PhysicsWorld::Impl::PlaceMover(Body& body, const Vec3& position) {
    body.pose.setIdentity();
    body.pose.setOrigin(ToBt(position + body.mover->center));
    body.object->setWorldTransform(body.pose);
    body.moverPosition = position;
    body.fallSpeed = 0.0f;
    body.grounded = false;
    UpdateBox(body);
}

void PhysicsWorld::Impl::Move(Body& body, const Vec3& displacement, float deltaTime) {
    const Vec3 position = body.collider->GetTransform().Position();
    if (position != body.moverPosition) PlaceMover(body, position);
    MoverSolver solver(*collisionWorld, body, settings);
    btVector3 centre = solver.Recover(body.pose.getOrigin());
    // Gravity pulls along -y only: the capsule stands upright whatever the settings say.
    const float dt = std::max(0.0f, deltaTime);
    body.fallSpeed = std::min(body.grounded ? 0.0f : body.fallSpeed - settings.gravity.y * dt, kMaxFallSpeed);
    body.grounded = solver.Walk(centre, ToBt(displacement), std::max(0.0f, body.fallSpeed * dt));
    if (body.grounded) body.fallSpeed = 0.0f;

    body.pose.setOrigin(centre);
    body.object->setWorldTransform(body.pose);
    UpdateBox(body);
    body.movedSinceStep = true;
    body.collider->GetTransform().SetPosition(FromBt(centre) - body.mover->center);
    body.moverPosition = body.collider->GetTransform().Position();
}

void PhysicsWorld::Impl::FallUnmovedMovers(float deltaTime) {
    for (auto& [id, body] : bodies) {
        if (body->mover != nullptr && body->Valid() && !body->movedSinceStep && !body->grounded) {
            Move(*body, kVecZero, deltaTime);
        }
        body->movedSinceStep = false;
    }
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
