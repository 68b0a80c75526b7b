#pragma once

#include "engine/math/Vector.h"

namespace engine {

class Collider;
class SceneObject;

// The first thing a ray or sphere cast met.
struct CastHit {
    Vec3 point{0.0f};       // where the ray, or the swept sphere's surface, touched the collider
    Vec3 normal{0.0f};      // unit surface normal there, facing back along the cast
    float distance = 0.0f;  // metres travelled along the cast direction before the touch
    Collider* collider = nullptr;
    SceneObject* object = nullptr;  // the collider's scene object
};

}  // namespace engine
