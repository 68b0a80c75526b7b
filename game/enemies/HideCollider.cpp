/*
 * Limits a blast to a short harmful moment: Start queues the switch-off by operation name and
 * plays the cue, while touches on "Player" objects are tallied under the blast's own tag.
 */
#include "game/enemies/HideCollider.h"

#include "engine/core/Fields.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/SphereCollider.h"
#include "game/battle/GameControl.h"
#include "game/enemies/FarAttackLog.h"

namespace game {
namespace {

// How long (s) a blast can touch the hero.
constexpr float kLiveTime = 0.15f;

}  // namespace

void HideCollider::DeclareOperations(engine::OperationList::Builder<HideCollider>& ops) {
    ops.Add("HideWeaponCollider", &HideCollider::HideWeaponCollider);
}

void HideCollider::DeclareFields(engine::FieldBuilder<HideCollider>& f) {
    f.Add("wCollider", &HideCollider::wCollider);
}

void HideCollider::Start() {
    // This string is the name listed in DeclareOperations; change both together, or the collider
    // would stay on past kLiveTime.
    CallLater("HideWeaponCollider", kLiveTime);
    if (GameControl* control = GameControl::Instance()) control->PlayMissileHitSFX(0.1f);
}

void HideCollider::OnTriggerContact(engine::Collider& other) {
    if (other.Owner().TagContains("Player")) GetWorld().GetService<FarAttackLog>().TouchedHero(Owner().Tag());
}

void HideCollider::HideWeaponCollider() {
    // With no collider set, nothing is switched off.
    if (engine::SphereCollider* sphere = wCollider.Get()) sphere->SetEnabled(false);
}

}  // namespace game
