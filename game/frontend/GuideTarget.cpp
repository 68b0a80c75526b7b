/*
 * Turns trigger contacts into the dummy's reactions. OnTriggerContact filters by tag and by the
 * time since the last accepted blow, then stores the new time, counts the blow if it qualifies and
 * plays the effect. Update derives the rocking angle from that stored time alone, so a new blow
 * restarts the rock from its beginning.
 */
#include "game/frontend/GuideTarget.h"

#include <cmath>
#include <numbers>

#include "engine/core/Fields.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/render/ParticleSystem.h"
#include "game/player/PlayerController.h"

namespace game {
namespace {

// Matches part of the tag, case included, so a longer tag that contains the word passes too.
bool TagHas(const engine::Collider& other, const char* word) {
    return other.Owner().Tag().find(word) != std::string::npos;
}

}  // namespace

void GuideTarget::DeclareFields(engine::FieldBuilder<GuideTarget>& f) {
    f.Add("pivot", &GuideTarget::pivot)
        .Add("hitEffect", &GuideTarget::hitEffect)
        .Add("hitPause", &GuideTarget::hitPause)
        .Add("rockAngle", &GuideTarget::rockAngle)
        .Add("rockTime", &GuideTarget::rockTime);
}

void GuideTarget::Start() {
    if (engine::SceneObject* hero = GetWorld().FindWithTag("Player"))
        hero_ = engine::Ref<PlayerController>(hero->GetComponent<PlayerController>());
}

void GuideTarget::OnTriggerContact(engine::Collider& other) {
    const bool weapon = TagHas(other, "PlayerWeapon");
    if (!weapon && !TagHas(other, "HitGroundWeapon")) return;
    const double now = GetWorld().GetTime().gameTime;
    // With a pause of 0.3 s, after a blow at 10.0 a contact at 10.2 is dropped and one at 10.35
    // accepted. A dropped contact leaves lastHit_ alone, so steady touching does not prolong the
    // pause.
    if (now - lastHit_ < hitPause) return;
    lastHit_ = now;
    // The thrown hammer is a "PlayerWeapon" too; only a hammer in hand swings.
    const PlayerController* hero = hero_.Get();
    // Without a hero nothing is counted, though the dummy still sparks and rocks.
    if (weapon && hero != nullptr && !hero->hammerSpinning) ++hits;
    if (engine::ParticleSystem* effect = hitEffect.Get()) effect->Play();
}

void GuideTarget::Update() {
    engine::Transform* rocking = pivot.Get();
    if (rocking == nullptr || rockTime <= 0.0f) return;
    const double since = GetWorld().GetTime().gameTime - lastHit_;
    // At the default values, 0.1 s after a blow u is 0.167 and the sine is 1, so the angle is -12
    // * 0.694, about -8.3 degrees; at 0.2 s it passes through upright.
    const float u = static_cast<float>(since / rockTime);
    // The first frame past the end still has rocking_ set and writes the final 0; after that the
    // pivot is left untouched until the next blow.
    if (u >= 1.0f && !rocking_) return;
    rocking_ = u < 1.0f;
    // A swing back and forth that dies away: one and a half rocks in rockTime, then upright.
    const float angle =
        rocking_ ? -rockAngle * (1.0f - u) * (1.0f - u) * std::sin(u * 3.0f * std::numbers::pi_v<float>)
                 : 0.0f;
    rocking->SetLocalEulerAngles(engine::Vec3(angle, 0.0f, 0.0f));
}

}  // namespace game
