#include "game/enemies/EnemyAI.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioCodecs.h"
#include "engine/core/Fields.h"
#include "engine/core/World.h"
#include "engine/math/Rotation.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavWorld.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/ParticleSystem.h"
#include "game/battle/GameControl.h"
#include "game/data/Constants.h"
#include "game/enemies/CavalryAI.h"
#include "game/enemies/EnemyHealthBar.h"
#include "game/enemies/ThrowingAction.h"
#include "game/player/PlayerController.h"

namespace game {
namespace {

// Share of the way to the hero's heading turned in one step: per frame, not per second.
constexpr float kTurnFraction = 0.1f;
// A far throw's path is tested by a sphere this wide (m), raised this much (m) off the feet.
constexpr float kThrowPathRadius = 0.5f;
constexpr float kThrowPathHeight = 1.0f;
// How long the health bar stays up after a hit (s).
constexpr float kHealthBarTime = 0.5f;
// The hero must move this far (m) from the point last asked for before the agent is asked again.
constexpr float kRetarget = 0.1f;
// A dead enemy lies this long (s) before it is removed.
constexpr float kCorpseTime = 2.0f;
// The nearest an agent is told to stop short of the hero's point on the mesh (m).
constexpr float kNearestStop = 0.1f;

engine::Quat Nlerp(const engine::Quat& from, engine::Quat to, float t) {
    if (glm::dot(from, to) < 0.0f) to = -to;  // the short way round
    return glm::normalize(from * (1.0f - t) + to * t);
}

bool TagHas(const engine::Collider& collider, const char* word) {
    return collider.Owner().Tag().find(word) != std::string::npos;
}

}  // namespace

template <class C>
void EnemyAI::DeclareEnemyFields(engine::FieldBuilder<C>& f) {
    f.Add("headPos", &C::headPos)
        .Add("health", &C::health)
        .Add("hurtingTime", &C::hurtingTime, engine::kSeconds)
        .Add("WeaponCollider", &C::WeaponCollider)
        .Add("farRange", &C::farRange)
        .Add("moveRange", &C::moveRange)
        .Add("angleRotateToAttack", &C::angleRotateToAttack)
        .Add("speedRotateToAttack", &C::speedRotateToAttack)
        .Add("nextAttackTime", &C::nextAttackTime, engine::kSeconds)
        .Add("attackRate", &C::attackRate, engine::kSeconds)
        .Add("attackAfterHurt", &C::attackAfterHurt)
        .Add("attacks", &C::attacks)
        .Add("farAttackTrigger", &C::farAttackTrigger)
        .Add("farAttack", &C::farAttack)
        .Add("arrow", &C::arrow)
        .Add("hitEffect", &C::hitEffect)
        .Add("layerMask", &C::layerMask)
        .Add("bodySlamEffect", &C::bodySlamEffect)
        .Add("healthBar", &C::healthBar)
        .Add("closeRange", &C::closeRange)
        .Add("sfxAttack", &C::sfxAttack)
        .Add("sfxDeath", &C::sfxDeath)
        .Add("sfxVolume", &C::sfxVolume);
}
template void EnemyAI::DeclareEnemyFields<CavalryAI>(engine::FieldBuilder<CavalryAI>&);

void EnemyAI::DeclareOperations(engine::OperationList::Builder<EnemyAI>& ops) {
    DeclareEnemyOperations(ops);
}
void EnemyAI::DeclareFields(engine::FieldBuilder<EnemyAI>& f) {
    DeclareEnemyFields(f);
}

void EnemyAI::OnCreate() {
    anim = Owner().GetComponent<engine::Animator>();
    if (engine::SceneObject* hero = GetWorld().FindWithTag("Player")) {
        target = hero->GetTransform();
        playerController = hero->GetComponent<PlayerController>();
    }
    agent = Owner().GetComponent<engine::NavAgent>();
    if (const engine::NavAgent* nav = agent.Get()) reach_ = nav->stoppingDistance;
}

void EnemyAI::Start() {
    originalHealth = health;
    throwingAction = Owner().GetComponent<ThrowingAction>();
}

double EnemyAI::Now() const {
    return GetWorld().GetTime().gameTime;
}

void EnemyAI::Update() {
    // 1. A weapon in the air, a death or a recovery: no decision at all.
    if (ThrowingAction* thrower = throwingAction.Get(); thrower != nullptr && thrower->weaponSpining) return;
    if (death || hurting) return;
    // Looked up once a frame: every look-up of a reference asks the world whether it lives.
    engine::Transform* hero = target.Get();
    engine::Animator* animator = anim.Get();
    engine::NavAgent* nav = agent.Get();
    if (hero == nullptr || animator == nullptr || nav == nullptr) return;  // no hero, or a broken template

    const engine::Vec3 own = GetTransform().Position();
    const engine::Vec3 heroAt = hero->Position();
    distance = glm::distance(heroAt, own);
    // 3. An attack plays out where it started.
    if (animator->CurrentState().IsTag("Attacking")) {
        StopAgent(*nav);
        return;
    }
    const engine::Vec3 dir = heroAt - own;
    const engine::Vec3 flat(dir.x, 0.0f, dir.z);
    const engine::Quat facing = Facing(flat);
    TurnTowards(facing);
    // 5. Far attacks only at a hero ahead of it (lower z), in the band past the chase radius.
    if (farAttack && distance < farRange && distance > moveRange && heroAt.z < own.z) {
        RotateAndAttack(flat, attackRate, true);
        return;
    }
    // 6. A hero within reach, or one that got past, is chased.
    if (distance < moveRange || heroAt.z > own.z) {
        TurnTowards(facing);
        if (distance <= reach_) {
            RotateAndAttack(flat, attackRate, false);
            return;
        }
        Chase(*nav, heroAt);
    }
    SetMoveFromAgent(*animator, *nav);
}

void EnemyAI::Chase(engine::NavAgent& nav, const engine::Vec3& heroAt) {
    if (!nav.Enabled()) {
        nav.SetEnabled(true);
        asked_ = false;  // a disabled agent forgot its destination
    }
    // Asking again for a point a hand's breadth from the last one changes nothing but costs a
    // search of the mesh, 200 enemies a frame.
    const engine::Vec3 moved = heroAt - askedFor_;
    if (asked_ && glm::dot(moved, moved) < kRetarget * kRetarget) return;
    // Before the ask: an agent asked again while it stands within its stopping distance stays.
    nav.stoppingDistance = StopShortOf(heroAt);
    asked_ = nav.SetDestination(heroAt);  // false while it is still being placed on the mesh: ask again
    askedFor_ = heroAt;
}

float EnemyAI::StopShortOf(const engine::Vec3& heroAt) {
    // The hero's capsule stands closer to a rock or the path's edge than the mesh reaches, and
    // the agent walks to his point on the mesh. Stopping the full reach from that point would
    // leave it farther than its reach from the hero: it would stand there and never strike.
    // The hero may also step up to kRetarget away before the agent is asked again.
    const auto onMesh = GetWorld().GetService<engine::NavWorld>().NearestPoint(heroAt);
    const float gap = onMesh ? glm::length(engine::Vec2(heroAt.x - onMesh->x, heroAt.z - onMesh->z)) : 0.0f;
    return std::max(kNearestStop, reach_ - gap - kRetarget);
}

engine::Quat EnemyAI::Facing(const engine::Vec3& flat) const {
    // Straight above or below: no heading to turn to, so it keeps its own.
    if (flat.x * flat.x + flat.z * flat.z < 1e-8f) return GetTransform().Rotation();
    return engine::LookRotation(flat);
}

void EnemyAI::TurnTowards(const engine::Quat& facing) {
    engine::Transform& self = GetTransform();
    self.SetRotation(Nlerp(self.Rotation(), facing, kTurnFraction));
}

void EnemyAI::SetMoveFromAgent(engine::Animator& animator, const engine::NavAgent& nav) {
    animator.SetFloat("Move", glm::length(nav.DesiredVelocity()));
}

void EnemyAI::StopAgent(engine::NavAgent& nav) {
    if (nav.Enabled()) nav.SetEnabled(false);
}

void EnemyAI::DisableAgent() {
    if (engine::NavAgent* nav = agent.Get()) StopAgent(*nav);
}

bool EnemyAI::AttackingNow() const {
    return anim && anim->CurrentState().IsTag("Attacking");
}

bool EnemyAI::MayAttack() const {
    const PlayerController* hero = playerController.Get();
    if ((hero != nullptr && hero->dead) || hurting || death) return false;
    return !AttackingNow();
}

void EnemyAI::RotateAndAttack(const engine::Vec3& direction, float rate, bool far) {
    engine::Animator* animator = anim.Get();
    engine::NavAgent* nav = agent.Get();
    if (animator == nullptr || nav == nullptr) return;
    StopAgent(*nav);
    const engine::Vec3 forward = GetTransform().Forward();
    const float lengths = glm::length(direction) * glm::length(forward);
    const float cosine =
        lengths > 0.0f ? glm::clamp(glm::dot(direction, forward) / lengths, -1.0f, 1.0f) : 1.0f;
    if (std::acos(cosine) * engine::kRadToDeg > angleRotateToAttack) {
        // Turning on the spot: the walk shows.
        animator->SetFloat("Move", speedRotateToAttack);
        return;
    }
    SetMoveFromAgent(*animator, *nav);
    if (Now() > nextAttackTime) {
        // Advanced even when the attack then holds back, so a blocked throw retries a rate later.
        nextAttackTime = static_cast<float>(Now()) + rate;
        if (far) {
            SetFarAttackAnim();
        } else {
            SetAttackAnim();
        }
    }
}

void EnemyAI::SetAttackAnim() {
    if (!MayAttack() || attacks.empty()) return;
    const int index = GetWorld().GetRandom().Range(0, static_cast<int>(attacks.size()));
    anim->SetTrigger(attacks[static_cast<std::size_t>(index)]);
}

void EnemyAI::SetFarAttackAnim() {
    if (!MayAttack()) return;
    if (const ThrowingAction* thrower = Owner().GetComponent<ThrowingAction>()) {
        engine::Transform& self = GetTransform();
        const engine::Vec3 origin = self.Position() + engine::kVecUp * kThrowPathHeight;
        const auto blocked = GetWorld().GetService<engine::PhysicsWorld>().SphereCast(
            origin, kThrowPathRadius, self.Forward(), thrower->throwLong, layerMask);
        if (blocked) return;
    }
    anim->SetTrigger(farAttackTrigger);
}

void EnemyAI::OnTriggerContact(engine::Collider& other) {
    if (death || hurting) return;
    const bool weapon = TagHas(other, "PlayerWeapon");
    if (weapon) {
        if (engine::ParticleSystem* effect = hitEffect.Get()) effect->Play();
        const PlayerController* hero = playerController.Get();
        health -= hero != nullptr && hero->hammerSpinning ? Constants::damageHammer : 1;
        if (GameControl* control = GameControl::Instance()) control->PlayHammerHitBody(0.15f);
    } else if (TagHas(other, "HitGroundWeapon")) {
        health -= Constants::damageHammer;
    }
    if (health <= 0) {
        // Struck from behind (the weapon further along z), it falls the other way.
        const bool fromBehind = weapon && other.GetTransform().Position().z > GetTransform().Position().z;
        Die(fromBehind ? "Death1" : "Death");
        return;
    }
    nextAttackTime = static_cast<float>(Now()) + attackAfterHurt;
    Hurt();
}

void EnemyAI::Shocking() {
    if (death || hurting) return;
    health -= Constants::damageLightning;
    if (health > 0) {
        Hurt();
        return;
    }
    Die("Shocking");
}

void EnemyAI::Hurt() {
    hurting = true;
    DisableAgent();
    CallLater("CanHurtAgain", hurtingTime);
    if (anim) anim->SetTrigger("Damage");
    ShowHeathBar();
}

void EnemyAI::Die(const char* trigger) {
    if (PlayerController* hero = playerController.Get()) hero->UpdateCoins(originalHealth);
    death = true;
    if (anim) {
        // A stagger asked for while the last one still played would wait, and raise the dead.
        anim->ResetTrigger("Damage");
        anim->SetTrigger(trigger);
    }
    DisableAgent();
    TurnOfCollider();
    GetWorld().Destroy(Owner(), kCorpseTime);
    if (GameControl* control = GameControl::Instance()) control->PlaySFX(sfxDeath, sfxVolume);
    ReportDeath();
}

void EnemyAI::ReportDeath() {
    // Tests and scenes without a battle have no controller to tell.
    if (GameControl* control = GameControl::Instance()) control->CheckEndGame();
}

void EnemyAI::TurnOfCollider() {
    if (auto* capsule = Owner().GetComponent<engine::CapsuleCollider>()) capsule->SetEnabled(false);
}

float EnemyAI::CloseRange(const engine::Collider& weapon) const {
    return &weapon == WeaponCollider.Get() ? closeRange : 0.0f;
}

void EnemyAI::ShowWeaponCollider(int show) {
    if (engine::BoxCollider* weapon = WeaponCollider.Get()) weapon->SetEnabled(show == 1);
}

void EnemyAI::BodySlamp() {
    engine::ParticleSystem* effect = bodySlamEffect.Get();
    if (effect == nullptr) return;
    effect->Play();
    if (GameControl* control = GameControl::Instance()) control->PlayCatchHammerSFX(0.05f);
}

void EnemyAI::PlayAttackSFX() {
    if (GameControl* control = GameControl::Instance()) control->PlaySFX(sfxAttack, sfxVolume);
}

void EnemyAI::HideArrow() {
    engine::Transform* carried = arrow.Get();
    if (carried == nullptr) return;
    carried->Owner().SetActive(false);
    CallLater("ShowArrow", 1.25f);
}

void EnemyAI::ShowArrow() {
    if (engine::Transform* carried = arrow.Get()) carried->Owner().SetActive(true);
}

void EnemyAI::ShowHeathBar() {
    EnemyHealthBar* fill = healthBar.Get();
    if (fill == nullptr) return;
    if (engine::Transform* bar = fill->GetTransform().Parent()) bar->Owner().SetActive(true);
    fill->SetFillAmount(static_cast<float>(health) / static_cast<float>(originalHealth));
    CallLater("HideHeathBar", kHealthBarTime);
}

void EnemyAI::HideHeathBar() {
    EnemyHealthBar* fill = healthBar.Get();
    if (fill == nullptr) return;
    if (engine::Transform* bar = fill->GetTransform().Parent()) bar->Owner().SetActive(false);
}

}  // namespace game
