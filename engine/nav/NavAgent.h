#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vector.h"

namespace engine {

template <class C>
class FieldBuilder;

// An agent of the navigation crowd (DetourCrowd underneath). While enabled and active it is in
// the crowd, placed on the navigation mesh at its object's position; disabled, it leaves the
// crowd, stops and forgets its destination. Each navigation step the crowd moves it towards
// its destination around obstacles and other agents; its transform follows (position, and the
// yaw towards its motion) unless updatePosition / updateRotation are off. It stops, and its
// desired velocity falls to zero, once the path left to its destination is no longer than
// stoppingDistance; asked again while it stands for a target still within that distance along
// a straight walkable line (a chase asks every frame), it stays standing. Moving the transform
// by hand places the agent there at the next step.
class NavAgent : public ComponentOf<NavAgent> {
public:
    float speed = 3.5f;             // top speed, m/s
    float acceleration = 8.0f;      // m/s²
    float angularSpeed = 360.0f;    // turn rate while updateRotation, degrees/s
    float stoppingDistance = 0.0f;  // metres
    float radius = 0.5f;            // metres, for avoiding other agents
    float height = 2.0f;            // metres
    bool updatePosition = true;
    bool updateRotation = true;

    // Asks for a path to target (snapped to the mesh nearby). False, and nothing asked, while
    // the agent is disabled or the target is off the mesh. An agent not yet on a mesh keeps
    // the target for when it is placed, and also answers false.
    bool SetDestination(const Vec3& target);
    // The last target asked for (its point on the mesh); the agent's position when none.
    Vec3 Destination() const;
    // Where it wants to go, m/s, after avoiding others; zero while disabled, off the mesh,
    // without a destination or arrived.
    Vec3 DesiredVelocity() const;
    Vec3 Velocity() const;  // m/s
    bool IsOnNavMesh() const;
    // Forgets the destination and stops.
    void ResetPath();

    static void DeclareFields(FieldBuilder<NavAgent>& fields);

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
