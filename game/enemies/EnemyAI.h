#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector.h"
#include "game/player/Assailant.h"

namespace engine {
class Animator;
class BoxCollider;
class NavAgent;
class ParticleSystem;
class SoundClip;
template <class C>
class FieldBuilder;
}  // namespace engine

namespace game {

class EnemyHealthBar;
class PlayerController;
class ThrowingAction;

// An enemy on the navigation mesh. Each frame it turns towards the hero, chases it, stands and
// attacks at close range, or starts its far attack; the attacks themselves are animation
// clips whose events call the operations below. It takes damage from the hero's weapons
// (trigger contacts) and from lightning (Shocking), pays its starting health in coins to the
// hero when it dies, reports the death to the battle controller once and is destroyed 2 s
// later. Lives on the enemy's root beside a NavAgent, an Animator and the body's collider.
// Distances in metres, times in seconds of game time, angles in degrees.
class EnemyAI : public engine::BehaviourOf<EnemyAI>, public Assailant {
public:
    // The hero's hit test spares him the weapon of a dying or staggered enemy at close range.
    bool IsDeadOrHurting() const override { return death || hurting; }
    // closeRange for the weapon it swings (WeaponCollider); 0 for one it throws.
    float CloseRange(const engine::Collider& weapon) const override;

    engine::Ref<engine::NavAgent> agent;             // found at creation
    engine::Ref<engine::Transform> target;           // the hero's, found at creation
    engine::Ref<engine::Animator> anim;              // found at creation
    float distance = 0.0f;                           // to the hero, refreshed every frame
    engine::Ref<PlayerController> playerController;  // found at creation
    engine::Ref<engine::Transform> headPos;          // a point above the head (lightning hits land there)
    bool death = false;                              // set once, never cleared
    bool hurting = false;                            // recovering from a hit
    int health = 1;                                  // hit points, at least 1
    int originalHealth = 1;                          // health at start; also the coin reward
    engine::Ref<ThrowingAction> throwingAction;      // found at start, or none
    float hurtingTime = 0.5f;
    engine::Ref<engine::BoxCollider> WeaponCollider;
    float farRange = 12.0f;            // far-attack band: above moveRange, below this
    float moveRange = 8.0f;            // chase radius
    float angleRotateToAttack = 5.0f;  // attacks only when facing the hero this closely
    float speedRotateToAttack = 1.0f;  // "Move" while it turns on the spot before an attack
    float nextAttackTime = 1.0f;       // earliest game time of the next attack
    float attackRate = 3.0f;           // between two attacks
    float attackAfterHurt = 1.85f;     // before the next attack after a weapon hit
    std::vector<std::string> attacks;  // near-attack triggers, one picked at random per attack
    std::string farAttackTrigger;
    bool farAttack = false;
    engine::Ref<engine::Transform> arrow;                // a carried arrow, or none
    engine::Ref<engine::ParticleSystem> hitEffect;       // played on every hit by the hero's weapon
    std::uint32_t layerMask = 0;                         // what blocks a far throw
    engine::Ref<engine::ParticleSystem> bodySlamEffect;  // or none
    engine::Ref<EnemyHealthBar> healthBar;               // or none; its parent is the whole bar
    // How far from the hero's feet WeaponCollider may be when a swing meets him (m); 0 for a
    // man-sized swing, which the hero's own close range covers.
    float closeRange = 0.0f;
    // The kind's own voice, played through the battle controller's effects player at sfxVolume
    // (0..1): sfxAttack by the animation event PlayAttackSFX (a wind-up's cry), sfxDeath as it
    // dies. Either may be none.
    std::shared_ptr<const engine::SoundClip> sfxAttack;
    std::shared_ptr<const engine::SoundClip> sfxDeath;
    float sfxVolume = 0.2f;

    // One lightning hit.
    void Shocking();

    // ---- for animation events; show == 1 switches on, anything else off
    virtual void ShowWeaponCollider(int show);
    void BodySlamp();
    void PlayAttackSFX();
    void HideArrow();
    void ShowArrow();

    // ---- parts of the frame step and targets of delayed calls; public so that the variants'
    // operation tables can name them
    void RotateAndAttack(const engine::Vec3& direction, float rate, bool far);
    void SetAttackAnim();
    void SetFarAttackAnim();
    // Switches off what the hero's weapons touch: here the capsule on the enemy's own object.
    virtual void TurnOfCollider();
    void CanHurtAgain() { hurting = false; }
    void ShowHeathBar();
    void HideHeathBar();

    static void DeclareOperations(engine::OperationList::Builder<EnemyAI>& ops);
    static void DeclareFields(engine::FieldBuilder<EnemyAI>& fields);
    // Shared with the variants, whose tables must list the same names.
    template <class C>
    static void DeclareEnemyOperations(engine::OperationList::Builder<C>& ops);
    template <class C>
    static void DeclareEnemyFields(engine::FieldBuilder<C>& fields);

protected:
    void OnCreate() override;
    void Start() override;
    void Update() override;
    void OnTriggerContact(engine::Collider& other) override;

private:
    // The heading along a horizontal direction to the hero.
    engine::Quat Facing(const engine::Vec3& flat) const;
    // One step of a tenth of the way to facing; per frame, not per second.
    void TurnTowards(const engine::Quat& facing);
    void Chase(engine::NavAgent& nav, const engine::Vec3& heroAt);
    // How near the hero's point on the mesh the agent must stop to stand within reach_ of him.
    float StopShortOf(const engine::Vec3& heroAt);
    static void SetMoveFromAgent(engine::Animator& animator, const engine::NavAgent& nav);
    static void StopAgent(engine::NavAgent& nav);  // switched off, it leaves the crowd
    void DisableAgent();
    bool AttackingNow() const;
    bool MayAttack() const;
    void Hurt();
    // The shared end of every death: coins, flag, trigger, agent and colliders off, destroy later.
    void Die(const char* trigger);
    void ReportDeath();
    double Now() const;

    // The template's stopping distance: the enemy attacks a hero within it (m). The agent's own
    // stopping distance is set from it at each ask of a chase.
    float reach_ = 0.0f;
    bool asked_ = false;  // the agent has been given askedFor_ since it was enabled
    engine::Vec3 askedFor_{0.0f};
};

template <class C>
void EnemyAI::DeclareEnemyOperations(engine::OperationList::Builder<C>& ops) {
    ops.Add("ShowWeaponCollider", &C::ShowWeaponCollider)
        .Add("BodySlamp", &C::BodySlamp)
        .Add("PlayAttackSFX", &C::PlayAttackSFX)
        .Add("HideArrow", &C::HideArrow)
        .Add("ShowArrow", &C::ShowArrow)
        .Add("CanHurtAgain", &C::CanHurtAgain)
        .Add("HideHeathBar", &C::HideHeathBar);
}

}  // namespace game
