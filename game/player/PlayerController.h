#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/InstanceOnly.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"
#include "engine/core/TemplateStore.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector.h"
#include "engine/physics/DebugLines.h"
#include "game/player/PlayerInput.h"

namespace engine {
class Animator;
class BoxCollider;
class CharacterMover;
class Collider;
class ParticleSystem;
class SphereCollider;
template <class C>
class FieldBuilder;
}  // namespace engine

namespace game {

// The hero: its input map, running and turning, the held-button melee combo and the
// operations its attack animations call. Lives on the object tagged "Player", beside a
// character mover, an animator and a sound player. Distances in metres, times in seconds,
// angles in degrees.
class PlayerController : public engine::BehaviourOf<PlayerController> {
public:
    // ---- movement and melee
    engine::InstanceOnly<std::unique_ptr<PlayerInput>> playerInput;  // made at creation; a copy makes its own
    engine::Ref<engine::CharacterMover> controller;                  // found at creation
    float playerSpeed = 5.0f;                                        // m/s
    float turnSmoothTime = 0.25f;                                    // s
    engine::Ref<engine::Animator> animator;                          // found at creation
    float turnSmoothVelocity = 0.0f;  // degrees/s, the heading smoother's state
    // ---- damage, health and coins
    int health = 3;             // lives left
    int coins = 0;              // earned in this battle
    bool dead = false;          // set by the last life lost, cleared by Revival
    bool hurting = false;       // recovering: every contact is ignored
    float hurtingTime = 1.25f;  // s, the recovery after a hit
    // ---- melee
    bool firing = false;                     // "Fire" is held
    float firingOffset = 0.25f;              // spacing of attack attempts
    float nextFire = 0.0f;                   // game time of the next attempt
    std::vector<std::string> AttackTrigger;  // animation triggers of the attacks
    engine::Ref<engine::ParticleSystem> psSlash;
    engine::Ref<engine::BoxCollider> weaponCollider;
    engine::Ref<engine::SphereCollider> weaponSphereCollider;
    engine::Vec3 weaponOriginCenter{-0.5f, 0.0f, 0.35f};
    float weaponOriginRadius = 1.8f;
    float WeaponRadius = 2.0f;
    engine::Ref<engine::SphereCollider> hitGroundCollider;
    engine::Ref<engine::ParticleSystem> psHit;
    // ---- hammer throw
    engine::Ref<engine::Transform> propToSpin;
    engine::Ref<engine::Transform> hand;
    engine::Ref<engine::Transform> characterRoot;       // set at start
    engine::Vec3 zeroPosition{0.0f};                    // set at start
    engine::Quat zeroRotation{1.0f, 0.0f, 0.0f, 0.0f};  // set at start
    engine::Vec3 startPosition{0.0f};  // where the head left: the flight's point, see HammerFlightPoint
    engine::Quat startRotation{1.0f, 0.0f, 0.0f, 0.0f};
    engine::Vec3 endPosition{0.0f};  // where the head flies to
    engine::Quat endRotation{1.0f, 0.0f, 0.0f, 0.0f};
    engine::SequenceHandle spinCO = 0;
    float throwLong = 6.0f;
    float throwSpeed = 0.5f;
    float backSpeed = 0.5f;
    float rotateSpeed = -15.0f;      // degrees per frame
    float backRotateSpeed = -16.0f;  // degrees per frame
    float catchDistance = 0.15f;
    float hitDistance = 0.1f;
    float rayLength = 12.0f;
    float rayTime = 3.5f;
    float angleCast = 60.0f;
    int numberRays = 5;
    float sphereRadius = 0.25f;
    std::uint32_t enemyLayer = 0;  // layer mask
    bool hammerSpinning = false;
    engine::Ref<engine::ParticleSystem> psHitGround;
    // ---- lightning
    engine::TemplateRef psLightning;
    engine::TemplateRef psLightningDefault;
    engine::TemplateRef psLightningRoot;
    float timeDestroy = 3.5f;
    int defaultLightning = 5;
    float distanceFromPlayer = 1.5f;
    int sphereRay = 71;
    float sphereRayLength = 10.0f;
    engine::Ref<engine::Transform> target_0;
    engine::TemplateRef linnerLightning;
    engine::Ref<engine::ParticleSystem> psLightningHit_0;
    engine::TemplateRef psLightningHit_Target;
    engine::Ref<engine::Transform> linesRoot;
    float attackTime = 2.0f;
    int defautTarget = 6;
    float defautLength = 5.0f;

    // One melee attack attempt; called by the frame step while "Fire" is held.
    void RegularAttack();
    void Fire(const engine::InputCallbackContext& context) {}
    void StartFire() { firing = true; }
    void CancelFire() { firing = false; }
    // Start the throw or the ground slam animation, unless a "StandAttack" state plays.
    void ThrowHammer();
    void HitGround();
    // ---- hammer throw (PlayerHammerThrow.cpp)
    // Releases the hammer: stops a flight in progress and starts a new one at the fan's target.
    // Called by the throw state's hook.
    void SpinHammer();
    // The contact point of the first fan ray (centre outwards, left of each pair first) that
    // hits on enemyLayer, or the zero vector. An even numberRays is raised by one and stored.
    engine::Vec3 DrawRays();
    // The flight to target (the zero vector: throwLong ahead), its turn, return and catch.
    engine::Sequence StartSpin(engine::Vec3 target);
    // The hammer is in the hand, in the pose captured at start.
    bool HammerAtRest() const;
    // The point of the hammer that a flight carries and spins about, in the hammer's own space:
    // the middle of weaponCollider when it sits on the hammer, else the hammer's origin.
    engine::Vec3 HammerFlightPoint() const;
    // ---- lightning skills (PlayerLightning.cpp)
    // A press spends one charge and starts the skill's animation; its strike settles it. Until
    // then the skill is under way, and a hit or the last life lost calls it off and gives the
    // charge back (CallOffSkill), so each charge spent pays for exactly one strike. A press
    // spends nothing and does nothing at 0 charges, while the hero is dead, while a skill is
    // under way (its blend in, a stagger it waits out) or while a "StandAttack" or "Skill"
    // state plays.
    void LightningAttack();
    void LightningAirAttack();
    // For animation events: the chain's strike (playing == 1) and the fall's strike. Each
    // strikes only for a skill of its kind under way, which it settles: a cast called off by a
    // hit still passes its event as it blends out.
    void PlayLightningHitEffect(int playing);
    void PlayLightningAirEffect();
    void CreateLightningChains();
    // The objects on enemyLayer around the hero, each once, in the order found. sphereRay rays
    // from the facing outwards, 360 / sphereRay degrees apart (whole-number division); an even
    // count is raised by one and stored. Each ray is also kept as a debug line for rayTime.
    std::vector<engine::SceneObject*> GetEnemies360();
    static bool ExistCollider(const std::vector<engine::SceneObject*>& list, const engine::SceneObject* t);
    void CreateALigningChain(engine::SceneObject& t);
    void CreateDefaultChains();
    // Ends the chain attack; runs as the delayed call "StopLightningAttack". A stop that comes
    // while a newer chain waits for its strike leaves that chain's animation alone.
    void StopLightningAttack();
    void ChainsDestroy();
    void CreateLightningFall();
    void CreateDefaultLightnings();
    // The sweep's rays of the last rayTime seconds, yellow, for a debug view.
    const engine::DebugLines& SweepLines() const { return sweepLines_; }
    // ---- damage, lives, coins and revival
    // Takes one life: a hurt hero recovers for hurtingTime, the last life lost ends the battle.
    // Called by the hit test only.
    void HealthStatus();
    // Ends the recovery; runs as the delayed call "CanHurtAgain".
    void CanHurtAgain();
    // A killed enemy's pay, its starting health, added to this battle's coins and shown.
    void UpdateCoins(int coin);
    // Credits the saved balance with the coins earned since the last credit and saves, so a
    // battle that ends, is revived and ends again pays each coin once. coins keeps its value.
    void SaveCoinsToDatabase();
    // Back from a defeat: one life, 3.5 s in which nothing hurts, up from the ground, music on.
    void Revival();

    // ---- for animation events; show == 1 switches on, anything else off
    void ShowWeaponCollider1(int show);
    void ShowWeaponCollider5(int show);
    void ShowHitGroundCollider(int show);
    void HideWeaponCollider();
    void Attack_1_Effect();
    void Attack_5_Effect();
    void PlayGroundEffect();

    static void DeclareOperations(engine::OperationList::Builder<PlayerController>& ops);
    static void DeclareFields(engine::FieldBuilder<PlayerController>& fields);

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Start() override;
    void Update() override;
    // The hit test: what an enemy's weapon, missile or arrow costs the hero.
    void OnTriggerContact(engine::Collider& other) override;

private:
    enum class SkillCast { None, Chain, Fall };

    bool CurrentStateHasTag(const char* tag) const;
    // Spends the charge of skill and marks it under way; false, with nothing spent, when a
    // press may not start it now.
    bool StartSkill(SkillCast skill);
    // Gives back the charge of a skill under way, and clears the parameters that would start a
    // skill's animation again once the hero is free. Called when a hit staggers or fells the hero.
    void CallOffSkill();
    // The hammer head and the swing sphere on (show == 1, the sphere sized for the swing) or off.
    void ShowSwingVolumes(int show, float radius, const engine::Vec3& center);
    void PlaySlash(const engine::Vec3& offsetDegrees, float lifetime);
    // False when an enemy weapon within close range must leave the hero alone.
    bool EnemyWeaponHurts(const engine::Collider& weapon) const;
    // Turns the hit flash from the weapon's nearest point towards its object, and plays it.
    void PlayHitFlash(const engine::Collider& weapon);

    // Where the casts start: the middle of the hero's body.
    engine::Vec3 CastOrigin() const;
    // The hero's forward turned by degrees about its up axis.
    engine::Vec3 TurnedForward(float degrees) const;
    // A copy of a template at a pose, destroyed after timeDestroy; nullptr when it is missing.
    engine::SceneObject* SpawnTimed(const engine::TemplateRef& effect, const engine::Vec3& at,
                                    const engine::Quat& rotation);
    // A chain end at `at` with its hit effect and a line from target_0, under linesRoot.
    void AddChain(engine::SceneObject& end, bool lineRotationIdentity);

    // Coins of this battle already in the saved balance.
    int coinsCredited_ = 0;
    // The skill whose charge is spent and whose strike has not come yet.
    SkillCast casting_ = SkillCast::None;
    engine::DebugLines sweepLines_;
    double sweepLinesUntil_ = 0.0;
};

}  // namespace game
