/*
 * Builds particle effects as child objects of a character and returns the system the caller is to
 * play. A shared helper creates the child and switches off looping, playing on awake and steady
 * emission; each builder then adds its own bursts, shape, motion and fade. The ground slam is the
 * one with two systems, the second hanging under the first. Textures come from the shared library
 * and start colours from the palette.
 */
#include "game/content/Effects.h"

#include "engine/core/SceneObject.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TextureLibrary.h"
#include "game/content/Palette.h"

namespace game {
namespace {

// Copies the parent's layer once, at creation, so the parent's layer has to be set before an
// effect is added. With the rate at 0 the system emits nothing until the caller gives it bursts.
engine::ParticleSystem& AddEffect(engine::SceneObject& parent, const char* name, const engine::Vec3& position) {
    engine::SceneObject& object = parent.CreateChild(name);
    object.SetLayer(parent.Layer());
    object.GetTransform().SetLocalPosition(position);
    auto& effect = object.AddComponent<engine::ParticleSystem>();
    effect.looping = false;
    effect.playOnAwake = false;
    effect.rateOverTime = 0.0f;
    return effect;
}

}  // namespace

engine::ParticleSystem& AddSlashEffect(engine::SceneObject& parent, const engine::Vec3& position) {
    engine::ParticleSystem& slash = AddEffect(parent, "SlashFx", position);
    slash.duration = 0.1f;
    // One swing emits 90 sparks at once. The cap of 120 leaves room for 30 still fading from the
    // swing before.
    slash.bursts = {{0.0f, 90}};
    slash.shape = engine::EmitShape::Circle;
    slash.shapeRadius = 1.15f;
    slash.startSpeed = 0.8f;
    slash.speedJitter = 0.5f;
    slash.drag = 3.0f;
    slash.startLifetime = 0.5f;  // set again by each swing
    slash.lifetimeJitter = 0.6f;  // the ring breaks up as it fades instead of vanishing at once
    slash.startSize = 0.32f;
    slash.sizeJitter = 0.4f;
    slash.sizeAtDeath = 0.15f;
    slash.startColor = palette::kSlash;
    slash.colorAtDeath = {1.0f, 1.0f, 1.0f, 0.0f};
    slash.simulationSpace = engine::SimulationSpace::Local;
    slash.maxParticles = 120;
    return slash;
}

engine::ParticleSystem& AddGroundSlamEffect(engine::SceneObject& parent, const engine::Vec3& position) {
    engine::ParticleSystem& shock = AddEffect(parent, "SlamFx", position);
    shock.duration = 0.15f;
    // The second ring follows 0.08 s after the first, inside the 0.15 s duration; a burst timed
    // later than the duration would fall outside the cycle. Two rings a slam make the cap of 4
    // enough for two slams.
    shock.bursts = {{0.0f, 1}, {0.08f, 1}};
    shock.shape = engine::EmitShape::Point;
    shock.startSpeed = 0.0f;
    shock.startLifetime = 0.5f;
    shock.startSize = 1.0f;
    shock.sizeAtBirth = 0.6f;
    shock.sizeAtDeath = 6.0f;  // a ring about as wide as the slam's reach
    shock.startColor = palette::kShock;
    shock.colorAtDeath = {1.0f, 1.0f, 1.0f, 0.0f};
    shock.renderMode = engine::ParticleRender::Horizontal;
    shock.material.mainTexture = engine::TextureLibrary::Instance().Get("ring");
    shock.maxParticles = 4;

    // The dust hangs under the shock's own object rather than the character, so it moves with the
    // shock and clips reach it by the path SlamFx/Dust.
    engine::SceneObject& dustObject = shock.Owner().CreateChild(kSlamDust);
    dustObject.SetLayer(parent.Layer());
    dustObject.GetTransform().SetLocalPosition({0.0f, 0.15f, 0.0f});
    auto& dust = dustObject.AddComponent<engine::ParticleSystem>();
    dust.looping = true;
    dust.playOnAwake = true;
    dust.rateOverTime = 0.0f;  // keyed by the slam clip
    dust.duration = 1.0f;
    dust.shape = engine::EmitShape::Circle;
    dust.shapeRadius = 0.5f;
    dust.startSpeed = 6.0f;
    dust.speedJitter = 0.5f;
    dust.drag = 4.5f;
    dust.startVelocity = {0.0f, 0.9f, 0.0f};
    dust.startLifetime = 0.9f;
    dust.lifetimeJitter = 0.35f;
    dust.startSize = 0.7f;
    dust.sizeJitter = 0.4f;
    dust.sizeAtDeath = 2.2f;
    dust.startColor = palette::kDust;
    dust.colorAtDeath = {1.0f, 1.0f, 1.0f, 0.0f};
    dust.material.blend = engine::BlendMode::Alpha;  // dust darkens the grass; additive would glow
    dust.maxParticles = 160;
    return shock;
}

engine::ParticleSystem& AddHitFlashEffect(engine::SceneObject& parent, const engine::Vec3& position) {
    engine::ParticleSystem& hit = AddEffect(parent, "HitFx", position);
    hit.duration = 0.1f;
    // The cap of 48 holds two full bursts, so a second hit soon after the first still shows.
    hit.bursts = {{0.0f, 24}};
    hit.shape = engine::EmitShape::Sphere;
    hit.shapeRadius = 0.15f;
    hit.startSpeed = 4.5f;
    hit.speedJitter = 0.6f;
    hit.drag = 5.0f;
    hit.startLifetime = 0.35f;
    hit.lifetimeJitter = 0.4f;
    hit.startSize = 0.16f;
    hit.sizeAtDeath = 0.3f;
    hit.startColor = palette::kHitFlash;
    hit.colorAtDeath = {1.0f, 0.5f, 0.2f, 0.0f};
    hit.renderMode = engine::ParticleRender::Stretched;
    hit.velocityScale = 0.06f;
    hit.maxParticles = 48;
    return hit;
}

}  // namespace game
