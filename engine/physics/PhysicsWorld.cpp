// The physics service: the Bullet world, membership of colliders and the order of a step.
#include "engine/physics/PhysicsWorld.h"

#include "engine/core/World.h"
#include "engine/physics/CharacterMover.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorldImpl.h"

namespace engine {

PhysicsWorld::Impl::Impl(World& w) : world(w) {
    dispatcher = std::make_unique<btCollisionDispatcher>(&configuration);
    collisionWorld = std::make_unique<btCollisionWorld>(dispatcher.get(), &broadphase, &configuration);
    // Points at the member itself, so settings assigned later reach the filter without setting it
    // again.
    filter.settings = &settings;
    broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&filter);
    // Poses are pushed by hand when they change, so Bullet need not refresh every box.
    collisionWorld->setForceUpdateAllAabbs(false);
}

PhysicsWorld::Impl::~Impl() {
    // Objects must leave while the world still exists. Bodies are destroyed before collisionWorld,
    // whose destructor goes through the objects it still lists.
    for (auto& [id, body] : bodies) RemoveFromWorld(*body);
    bodies.clear();
}

PhysicsWorld::PhysicsWorld(World& world) : impl_(std::make_unique<Impl>(world)) {}

// Defined here because the header only declares Impl, and unique_ptr needs the full type to delete
// it.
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
    // A full rebuild takes each object out and adds it again, so that pairs chosen by the old
    // layer matrix are chosen anew.
    for (auto& [id, body] : impl_->bodies) impl_->Build(*body);
}

const PhysicsSettings& PhysicsWorld::Settings() const {
    return impl_->settings;
}
void PhysicsWorld::Impl::StepPhysics() {
    queryLines.Clear();
    // Syncing comes first so that falling movers meet the current poses; contacts come last, once
    // everything has its place for this step.
    SyncAll();
    FallUnmovedMovers(world.GetTime().deltaTime);
    ReportContacts();
}

void PhysicsWorld::Add(Collider& collider) {
    auto body = std::make_unique<Impl::Body>();
    body->collider = &collider;
    body->mover = dynamic_cast<CharacterMover*>(&collider);
    body->id = collider.Id();
    // Taken before the move empties the pointer; the body itself stays at the same address.
    Impl::Body& ref = *body;
    impl_->bodies[collider.Id()] = std::move(body);
    collider.problem_.clear();
    impl_->Build(ref);
}

void PhysicsWorld::Remove(Collider& collider) {
    auto found = impl_->bodies.find(collider.Id());
    if (found == impl_->bodies.end()) return;
    // Must precede the erase, or the Bullet world would keep a pointer to a destroyed object.
    impl_->RemoveFromWorld(*found->second);
    impl_->bodies.erase(found);
    impl_->ForgetOverlaps(collider.Id());
}

bool PhysicsWorld::Contains(const Collider& collider) const {
    const Impl::Body* body = impl_->Find(collider);
    // A collider whose shape could not be built is listed but does not count as contained.
    return body != nullptr && body->Valid();
}

}  // namespace engine
