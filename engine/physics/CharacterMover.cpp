#include "engine/physics/CharacterMover.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Fields.h"
#include "engine/core/World.h"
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

void PhysicsWorld::Impl::ApplyMoverSettings(Body& body) {
    const CharacterMover& mover = *body.mover;
    body.controller->setStepHeight(std::max(0.0f, mover.stepOffset));
    // Bullet's own slope test drops ground contacts steeper than the limit, and the rounded
    // foot meets a step's edge at a steep angle: slow movers then sink through the edge
    // instead of climbing. So Bullet takes any ground and Move applies the limit after.
    body.controller->setMaxSlope(89.0f * kDegToRad);
    // Also sets the mover's up to oppose gravity; zero gravity keeps the up it had.
    body.controller->setGravity(ToBt(settings.gravity));
}

void PhysicsWorld::Impl::PlaceMover(Body& body, const Vec3& position) {
    // Not reset(): that empties the ghost's pair list, which Bullet refills only when
    // bounding boxes newly overlap, and the mover would then sink into what it stands in.
    body.controller->warp(ToBt(position + body.mover->center));
    body.pose = body.object->getWorldTransform();
    body.moverPosition = position;
    body.groundHeight = position.y;
    body.grounded = false;
    collisionWorld->updateSingleAabb(body.object.get());
}

namespace {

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

}  // namespace

PhysicsWorld::Impl::Support PhysicsWorld::Impl::FindSupport(const Body& body, const btVector3& centre) const {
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

void PhysicsWorld::Impl::Move(Body& body, const Vec3& displacement, float deltaTime) {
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
