/*
 * Moves an object towards a point fixed once at its start, closing a share of the remaining gap
 * each frame.
 */
#include "game/effects/LightingMove.h"

#include <algorithm>

#include "engine/core/Fields.h"
#include "engine/core/World.h"

namespace game {

void LightingMove::DeclareFields(engine::FieldBuilder<LightingMove>& f) {
    f.Add("speed", &LightingMove::speed, engine::kSpeed).Add("distance", &LightingMove::distance);
}

void LightingMove::Start() {
    const engine::Transform& transform = GetTransform();
    target = transform.Position() + transform.Forward() * distance;
}

void LightingMove::Update() {
    engine::Transform& transform = GetTransform();
    // The cap stops a long frame from overshooting: at speed 5, 0.02 s covers 0.1 of the gap,
    // while 0.3 s would give 1.5 and lands on the target.
    const float t = std::clamp(GetWorld().GetTime().deltaTime * speed, 0.0f, 1.0f);
    transform.SetPosition(transform.Position() + (target - transform.Position()) * t);
}

}  // namespace game
