#pragma once

#include "engine/math/Vector.h"

namespace engine {
class Transform;
}

namespace game {

// The lobbed path every projectile flies: a straight line from origin to target lifted by a
// parabola whose apex, half-way, lies highDelta / 4 above the line. Fraction p runs 0 to 1.
struct ProjectileArc {
    engine::Vec3 origin{0.0f};
    engine::Vec3 target{0.0f};
    float highDelta = 0.0f;  // metres

    // The line's point is clamped to the target; the lift is not, so past 1 it dips below.
    engine::Vec3 At(float p) const;
    // Places the projectile at p and, below 0.9, turns it to look a tenth further along.
    void Place(engine::Transform& projectile, float p) const;
};

// The next fraction after a frame: a flight time of 0 or less arrives at once.
float AdvanceFlight(float p, float flightTime, float frameTime);

}  // namespace game
