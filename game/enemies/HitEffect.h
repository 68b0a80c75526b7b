#pragma once

#include "engine/math/Vector.h"

namespace engine {
class SceneObject;
class TemplateRef;
class World;
}  // namespace engine

namespace game {

// How long an effect left by a projectile stays (s), unless its particles say otherwise.
inline constexpr float kHitEffectLife = 1.5f;

// A copy of effect at a world point with the template's own rotation, destroyed after life
// seconds; nullptr (and nothing made) when the effect is unset or names no template.
engine::SceneObject* SpawnHitEffect(engine::World& world, const engine::TemplateRef& effect,
                                    const engine::Vec3& at, float life = kHitEffectLife);

// The life of an effect that lasts as long as the particle effect on its root; the default
// life when the root has none.
float ParticleLife(const engine::TemplateRef& effect);

}  // namespace game
