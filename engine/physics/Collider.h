#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/math/Vector.h"
#include "engine/physics/ColliderShape.h"

namespace engine {

class PhysicsWorld;

// Base of every collider: box, sphere, capsule, triangle mesh and the character mover.
// A collider takes part (casts, contacts, the navigation bake) while it is enabled and its
// object is active in the hierarchy; it joins the physics world in OnEnable and leaves in
// OnDisable. Its pose follows the object's world pose at every physics step.
//
// Trigger contacts: when two taking part colliders begin to overlap and at least one is a
// trigger, each side's enabled behaviours get OnTriggerContact(other collider) after the
// physics step, in one pass. Colliders under the same root object never contact each other,
// and the layer contact matrix of PhysicsSettings can rule out pairs of layers.
class Collider : public Component {
public:
    // A trigger only reports contacts: casts may hit it, the character mover passes through it.
    bool isTrigger = false;

    // What the physics world builds; read at every physics step.
    virtual ColliderShape Shape() const = 0;

    // The point of this collider nearest to a world point; the point itself when it lies
    // inside. While the collider takes no part, the point itself.
    Vec3 ClosestPoint(const Vec3& point) const;

    // Empty while the collider is fine. Otherwise why the physics world left it out (a
    // degenerate shape, a mesh with no triangles); cleared when it is enabled again.
    const std::string& Problem() const { return problem_; }

protected:
    Collider() = default;
    // Copies the fields; membership in the physics world is rebuilt in OnEnable.
    Collider(const Collider& other) : Component(other), isTrigger(other.isTrigger) {}

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    std::string problem_;
};

}  // namespace engine
