#include "game/enemies/ProjectileArc.h"

#include "engine/core/Transform.h"
#include "engine/math/Rotation.h"

namespace game {
namespace {

// From this fraction on the projectile keeps the heading it had: looking further ahead
// would look past the target.
constexpr float kLastTurn = 0.9f;
constexpr float kLookAhead = 0.1f;

}  // namespace

engine::Vec3 ProjectileArc::At(float p) const {
    return engine::Lerp(origin, target, p) + engine::kVecUp * ((p - p * p) * highDelta);
}

void ProjectileArc::Place(engine::Transform& projectile, float p) const {
    const engine::Vec3 at = At(p);
    projectile.SetPosition(at);
    if (p >= kLastTurn) return;
    const engine::Vec3 ahead = At(p + kLookAhead) - at;
    if (glm::dot(ahead, ahead) < 1e-12f) return;  // a flight of no length has no heading
    projectile.SetRotation(engine::LookRotation(glm::normalize(ahead), engine::kVecUp));
}

float AdvanceFlight(float p, float flightTime, float frameTime) {
    // A flight time of zero would make the lift infinite; such a flight simply lands.
    if (flightTime <= 0.0f) return 1.0f;
    const float rate = 1.0f / flightTime;
    return p + rate * frameTime;
}

}  // namespace game
