#pragma once

#include "engine/math/Vector.h"

namespace engine {
class ParticleSystem;
class SceneObject;
}  // namespace engine

namespace game {

// The hero's melee effects, built as children of a character. None loops or plays by itself:
// the hero's operations turn and play them.

// The slash of a swing: a ring of white sparks that fades fast. The hero turns it into the
// swing's plane, sets its lifetime and plays it; it simulates in its own axes, so it stays
// with the hero. Named "SlashFx".
engine::ParticleSystem& AddSlashEffect(engine::SceneObject& parent, const engine::Vec3& position);

// The ground slam at the feet ("SlamFx"): a shock ring spreading flat over the ground (the
// effect returned, played by the hero) and, on its child kSlamDust, a ring of dust. The dust
// loops with no emission of its own: the slam clip keys its rateOverTime up at the impact, so
// one Play call shows both.
inline constexpr const char* kSlamDust = "Dust";
engine::ParticleSystem& AddGroundSlamEffect(engine::SceneObject& parent, const engine::Vec3& position);

// A burst of warm sparks where the hero is hit ("HitFx").
engine::ParticleSystem& AddHitFlashEffect(engine::SceneObject& parent, const engine::Vec3& position);

}  // namespace game
