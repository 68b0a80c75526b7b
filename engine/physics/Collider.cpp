#include "engine/physics/Collider.h"

#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

Vec3 Collider::ClosestPoint(const Vec3& point) const {
    PhysicsWorld* physics = GetWorld().FindService<PhysicsWorld>();
    return physics == nullptr ? point : physics->ClosestPoint(*this, point);
}

void Collider::OnEnable() {
    GetWorld().GetService<PhysicsWorld>().Add(*this);
}

void Collider::OnDisable() {
    // FindService: while the world is torn down no new service may be made.
    if (PhysicsWorld* physics = GetWorld().FindService<PhysicsWorld>()) physics->Remove(*this);
}

}  // namespace engine
