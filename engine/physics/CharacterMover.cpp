#include "engine/physics/CharacterMover.h"

#include "engine/core/Fields.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"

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

}  // namespace engine
