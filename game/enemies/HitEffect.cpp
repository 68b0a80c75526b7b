/*
 * Makes short-lived effect copies from templates and works out how long such a copy should last
 * from the template's own particles.
 */
#include "game/enemies/HitEffect.h"

#include "engine/core/TemplateStore.h"
#include "engine/core/World.h"
#include "engine/render/ParticleSystem.h"

namespace game {

engine::SceneObject* SpawnHitEffect(engine::World& world, const engine::TemplateRef& effect,
                                    const engine::Vec3& at, float life) {
    const engine::SceneObject* source = effect.Get();
    if (source == nullptr) return nullptr;
    engine::SceneObject& copy = world.Instantiate(*source, at, source->GetTransform().Rotation());
    world.Destroy(copy, life);
    return &copy;
}

float ParticleLife(const engine::TemplateRef& effect) {
    const engine::SceneObject* source = effect.Get();
    // An unset effect also gives the default life, so a caller can pass the result straight to
    // SpawnHitEffect, which makes nothing in that case.
    const auto* particles = source != nullptr ? source->GetComponent<engine::ParticleSystem>() : nullptr;
    return particles != nullptr ? particles->duration : kHitEffectLife;
}

}  // namespace game
