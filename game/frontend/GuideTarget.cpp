#include "game/frontend/GuideTarget.h"

#include <cmath>
#include <numbers>

#include "engine/core/Fields.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/render/ParticleSystem.h"

namespace game {
namespace {

bool IsHeroWeapon(const engine::Collider& other) {
    const std::string& tag = other.Owner().Tag();
    return tag.find("PlayerWeapon") != std::string::npos || tag.find("HitGroundWeapon") != std::string::npos;
}

}  // namespace

void GuideTarget::DeclareFields(engine::FieldBuilder<GuideTarget>& f) {
    f.Add("pivot", &GuideTarget::pivot)
        .Add("hitEffect", &GuideTarget::hitEffect)
        .Add("hitPause", &GuideTarget::hitPause)
        .Add("rockAngle", &GuideTarget::rockAngle)
        .Add("rockTime", &GuideTarget::rockTime);
}

void GuideTarget::OnTriggerContact(engine::Collider& other) {
    if (!IsHeroWeapon(other)) return;
    const double now = GetWorld().GetTime().gameTime;
    if (now - lastHit_ < hitPause) return;
    lastHit_ = now;
    ++hits;
    if (engine::ParticleSystem* effect = hitEffect.Get()) effect->Play();
}

void GuideTarget::Update() {
    engine::Transform* rocking = pivot.Get();
    if (rocking == nullptr || rockTime <= 0.0f) return;
    const double since = GetWorld().GetTime().gameTime - lastHit_;
    const float u = static_cast<float>(since / rockTime);
    if (u >= 1.0f && !rocking_) return;
    rocking_ = u < 1.0f;
    // A swing back and forth that dies away: one and a half rocks in rockTime, then upright.
    const float angle =
        rocking_ ? -rockAngle * (1.0f - u) * (1.0f - u) * std::sin(u * 3.0f * std::numbers::pi_v<float>)
                 : 0.0f;
    rocking->SetLocalEulerAngles(engine::Vec3(angle, 0.0f, 0.0f));
}

}  // namespace game
