#pragma once

#include "engine/core/Component.h"
#include "engine/physics/Collider.h"

namespace engine {

template <class C>
class FieldBuilder;

// Moves a character through the physics world: slides along walls, climbs steps up to
// stepOffset and slopes up to slopeLimit, follows the ground down (snapping down within a
// step) and falls under the settings' gravity where there is no ground. Its upright capsule
// is also the character's own collider for trigger contacts and casts; it is never a trigger
// and ignores isTrigger. The capsule ignores the object's rotation and scale. Triggers,
// colliders under the mover's own root object and colliders on layers the contact matrix rules
// out do not block it. Gravity pulls it along -y only.
//
// Moving the object's transform by hand places the capsule there at the next Move or physics
// step. A mover left in the air without a Move call still falls, at the next physics step.
class CharacterMover : public ComponentOf<CharacterMover, Collider> {
public:
    Vec3 center{0.0f, 1.0f, 0.0f};  // capsule centre from the object's position, world axes, metres
    float radius = 0.5f;            // metres, > 0
    float height = 2.0f;            // tip to tip, metres, >= 2 * radius
    float stepOffset = 0.35f;       // highest step climbed, metres, >= 0 (and at most height - 2 * radius)
    float slopeLimit = 45.0f;       // steepest slope climbed, degrees, 0..90

    // Moves by displacement (metres, world space; usually horizontal) with collisions, plus a
    // frame's fall under gravity: call it once a frame. Does nothing while the mover takes no part.
    void Move(const Vec3& displacement);
    // Standing on something after the last move.
    bool IsGrounded() const;

    ColliderShape Shape() const override;
    static void DeclareFields(FieldBuilder<CharacterMover>& fields);
};

}  // namespace engine
