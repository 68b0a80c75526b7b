/*
 * Turns input, animation events and trigger contacts into the hero's actions. Button callbacks
 * start attacks and skills or note that fire is held, and Update turns that flag and the move
 * stick into swings, turning and running. The animations then call back by name to switch hit
 * volumes and effects. Contacts pass through OnTriggerContact to HealthStatus, which takes a life
 * and sets dead or hurting; both flags block further contacts until Revival clears dead and
 * CanHurtAgain clears hurting. The battle host is looked up at each use and may be absent.
 */
#include "game/player/PlayerController.h"

#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/Fields.h"
#include "engine/core/World.h"
#include "engine/math/Rotation.h"
#include "engine/math/Scalar.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterMover.h"
#include "engine/physics/Collider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/ParticleSystem.h"
#include "game/data/PlayerDatabase.h"
#include "game/data/SaturatingAdd.h"
#include "game/player/Assailant.h"
#include "game/player/BattleHost.h"

namespace game {

// Animation events and delayed calls refer to methods by these strings. CallLater("CanHurtAgain",
// ...) depends on its entry here, so renaming one side alone breaks the link.
void PlayerController::DeclareOperations(engine::OperationList::Builder<PlayerController>& ops) {
    ops.Add("ShowWeaponCollider1", &PlayerController::ShowWeaponCollider1)
        .Add("ShowWeaponCollider5", &PlayerController::ShowWeaponCollider5)
        .Add("ShowHitGroundCollider", &PlayerController::ShowHitGroundCollider)
        .Add("HideWeaponCollider", &PlayerController::HideWeaponCollider)
        .Add("Attack_1_Effect", &PlayerController::Attack_1_Effect)
        .Add("Attack_5_Effect", &PlayerController::Attack_5_Effect)
        .Add("PlayGroundEffect", &PlayerController::PlayGroundEffect)
        .Add("CanHurtAgain", &PlayerController::CanHurtAgain)
        .Add("PlayLightningHitEffect", &PlayerController::PlayLightningHitEffect)
        .Add("PlayLightningAirEffect", &PlayerController::PlayLightningAirEffect)
        .Add("StopLightningAttack", &PlayerController::StopLightningAttack);
}

// Binds names to members, some with a unit. Run state such as dead, hurting, firing and nextFire
// is not declared here.
void PlayerController::DeclareFields(engine::FieldBuilder<PlayerController>& f) {
    using P = PlayerController;
    f.Add("playerSpeed", &P::playerSpeed, engine::kSpeed)
        .Add("turnSmoothTime", &P::turnSmoothTime, engine::kSeconds)
        .Add("health", &P::health)
        .Add("coins", &P::coins)
        .Add("hurtingTime", &P::hurtingTime, engine::kSeconds)
        .Add("firingOffset", &P::firingOffset, engine::kSeconds)
        .Add("AttackTrigger", &P::AttackTrigger)
        .Add("psSlash", &P::psSlash)
        .Add("weaponCollider", &P::weaponCollider)
        .Add("weaponSphereCollider", &P::weaponSphereCollider)
        .Add("weaponOriginCenter", &P::weaponOriginCenter)
        .Add("weaponOriginRadius", &P::weaponOriginRadius)
        .Add("WeaponRadius", &P::WeaponRadius)
        .Add("hitGroundCollider", &P::hitGroundCollider)
        .Add("psHit", &P::psHit)
        .Add("propToSpin", &P::propToSpin)
        .Add("hand", &P::hand)
        .Add("throwLong", &P::throwLong)
        .Add("throwSpeed", &P::throwSpeed, engine::kSpeed)
        .Add("backSpeed", &P::backSpeed, engine::kSpeed)
        .Add("rotateSpeed", &P::rotateSpeed)
        .Add("backRotateSpeed", &P::backRotateSpeed)
        .Add("catchDistance", &P::catchDistance)
        .Add("hitDistance", &P::hitDistance)
        .Add("rayLength", &P::rayLength)
        .Add("rayTime", &P::rayTime, engine::kSeconds)
        .Add("angleCast", &P::angleCast)
        .Add("numberRays", &P::numberRays)
        .Add("sphereRadius", &P::sphereRadius)
        .Add("enemyLayer", &P::enemyLayer)
        .Add("psHitGround", &P::psHitGround)
        .Add("psLightning", &P::psLightning)
        .Add("psLightningDefault", &P::psLightningDefault)
        .Add("psLightningRoot", &P::psLightningRoot)
        .Add("timeDestroy", &P::timeDestroy, engine::kSeconds)
        .Add("defaultLightning", &P::defaultLightning)
        .Add("distanceFromPlayer", &P::distanceFromPlayer)
        .Add("sphereRay", &P::sphereRay)
        .Add("sphereRayLength", &P::sphereRayLength)
        .Add("target_0", &P::target_0)
        .Add("linnerLightning", &P::linnerLightning)
        .Add("psLightningHit_0", &P::psLightningHit_0)
        .Add("psLightningHit_Target", &P::psLightningHit_Target)
        .Add("linesRoot", &P::linesRoot)
        .Add("attackTime", &P::attackTime, engine::kSeconds)
        .Add("defautTarget", &P::defautTarget)
        .Add("defautLength", &P::defautLength);
}

void PlayerController::OnCreate() {
    controller = engine::Ref<engine::CharacterMover>(Owner().GetComponent<engine::CharacterMover>());
    animator = engine::Ref<engine::Animator>(Owner().GetComponent<engine::Animator>());
    // The new object is stored in the member first and then dereferenced, so input refers to what
    // the member owns.
    PlayerInput& input = *(playerInput.Get() = std::make_unique<PlayerInput>());
    // The input map lives and dies with this behaviour, so the subscriptions need no undoing.
    PlayerInput::PlayerActionActions actions = input.PlayerAction();
    actions.Throw().performed.Add([this](const engine::InputCallbackContext&) { ThrowHammer(); });
    actions.HitGround().performed.Add([this](const engine::InputCallbackContext&) { HitGround(); });
    actions.LightningAttack().performed.Add(
        [this](const engine::InputCallbackContext&) { LightningAttack(); });
    actions.LightningAirAttack().performed.Add(
        [this](const engine::InputCallbackContext&) { LightningAirAttack(); });
    // Fire has an empty body. Holding the button works through the started and canceled callbacks
    // below, whose flag Update polls each frame.
    actions.Fire().performed.Add(*this, &PlayerController::Fire);
    actions.Fire().started.Add([this](const engine::InputCallbackContext&) { firing = true; });
    actions.Fire().canceled.Add([this](const engine::InputCallbackContext&) { firing = false; });
}

void PlayerController::OnEnable() {
    if (playerInput.Get()) playerInput.Get()->Enable();
}

void PlayerController::OnDisable() {
    if (playerInput.Get()) playerInput.Get()->Disable();
}

void PlayerController::OnDestroy() {
    playerInput.Reset();
}

void PlayerController::Start() {
    characterRoot = engine::Ref<engine::Transform>(GetTransform());
    // The pose is local to the hammer's parent, so the hammer has to be in its resting place when
    // Start runs.
    if (engine::Transform* hammer = propToSpin.Get()) {
        zeroPosition = hammer->LocalPosition();
        zeroRotation = hammer->LocalRotation();
    }
}

// False without an animator or a controller, so the guards built on it then let the action
// through.
bool PlayerController::CurrentStateHasTag(const char* tag) const {
    const engine::Animator* a = animator.Get();
    return a != nullptr && a->Controller() != nullptr && a->CurrentState().IsTag(tag);
}

void PlayerController::Update() {
    if (dead) return;
    const auto& time = GetWorld().GetTime();
    if (firing) {
        // nextFire outlives a release of the button, so tapping is no faster than holding. With
        // firingOffset 0.25, an attempt at 10.00 sets nextFire to 10.25, and the next one comes in
        // the first frame after that.
        if (time.gameTime <= nextFire) return;
        // nextFire is not moved here, so a button still held attacks in the first frame after the
        // skill state ends.
        if (CurrentStateHasTag("Skill")) return;
        RegularAttack();
        nextFire = static_cast<float>(time.gameTime) + firingOffset;
        // While "Fire" is held the hero neither runs nor turns.
        return;
    }
    if (CurrentStateHasTag("StandAttack") || CurrentStateHasTag("Damage") || CurrentStateHasTag("SKill"))
        return;

    const engine::Vec2 input = playerInput.Get()->PlayerAction().Move().ReadVector2();
    engine::Vec3 direction{input.x, 0.0f, input.y};
    const float inputLength = glm::length(direction);
    // The threshold keeps a centred stick from dividing by zero. The result has length 1 or 0,
    // which the test against 0.1 below tells apart.
    direction = inputLength > 0.00001f ? direction / inputLength : engine::kVecZero;
    // The animator gets the raw push while the run uses the unit direction: a stick at (0.3, 0.4)
    // gives Move 0.5 but direction (0.6, 0, 0.8). It is set before the return below so that
    // letting go brings Move back to 0.
    if (engine::Animator* a = animator.Get()) a->SetFloat("Move", glm::length(input));
    if (glm::length(direction) < 0.1f) return;

    // World axes: 0 is +z, 90 is +x. Any push, however slight, runs at full speed.
    const float heading = std::atan2(direction.x, direction.z) * 57.29578f;
    engine::Transform& transform = GetTransform();
    // turnSmoothVelocity carries the smoother's state from frame to frame, so nothing else may
    // write it between calls. The body eases towards the heading, while the move below follows the
    // input at once.
    const float yaw = engine::SmoothDampAngle(transform.EulerAngles().y, heading, turnSmoothVelocity,
                                              turnSmoothTime, time.deltaTime);
    transform.SetRotation(engine::Euler(0.0f, yaw, 0.0f));
    // Scaling by the frame time keeps the speed independent of the frame rate: at playerSpeed 5 a
    // frame of 0.02 s moves the hero 0.1 m.
    if (engine::CharacterMover* mover = controller.Get())
        mover->Move(direction * time.deltaTime * playerSpeed);
}

void PlayerController::RegularAttack() {
    const auto& time = GetWorld().GetTime();
    // During a swing no trigger is set, so held fire does not queue another attack; it asks again
    // one firingOffset later.
    if (CurrentStateHasTag("StandAttack")) {
        nextFire = static_cast<float>(time.gameTime) + firingOffset;
        return;
    }
    // An empty list leaves nothing to pick.
    if (AttackTrigger.empty()) return;
    // k indexes the list directly, which relies on Range leaving out its upper bound: three
    // triggers give 0, 1 or 2.
    const int k = GetWorld().GetRandom().Range(0, static_cast<int>(AttackTrigger.size()));
    if (engine::Animator* a = animator.Get()) a->SetTrigger(AttackTrigger[static_cast<std::size_t>(k)]);
}

void PlayerController::ThrowHammer() {
    // Nor while a skill plays: its animation would swallow the release.
    if (CurrentStateHasTag("StandAttack") || CurrentStateHasTag("Skill")) return;
    if (engine::Animator* a = animator.Get()) a->SetTrigger("Throw");
}

// Sets only the trigger. The slam's volume and effect come later, when animation events call
// ShowHitGroundCollider and PlayGroundEffect.
void PlayerController::HitGround() {
    if (CurrentStateHasTag("StandAttack") || CurrentStateHasTag("Skill")) return;
    if (engine::Animator* a = animator.Get()) a->SetTrigger("HitGround");
}

namespace {
// Accepts null, so a collider that is not assigned is skipped and callers need no test of their
// own.
void Enable(engine::Component* component, bool on) {
    if (component != nullptr) component->SetEnabled(on);
}
}  // namespace

// The two kinds of swing share one sphere, so its size and centre are written at each switch-on;
// switching off leaves them as they are. The box is switched even when no sphere is assigned.
void PlayerController::ShowSwingVolumes(int show, float radius, const engine::Vec3& center) {
    Enable(weaponCollider.Get(), show == 1);
    engine::SphereCollider* sphere = weaponSphereCollider.Get();
    if (sphere == nullptr) return;
    if (show == 1) {
        sphere->radius = radius;
        sphere->center = center;
    }
    sphere->SetEnabled(show == 1);
}

void PlayerController::ShowWeaponCollider1(int show) {
    ShowSwingVolumes(show, WeaponRadius, engine::kVecZero);
}
void PlayerController::ShowWeaponCollider5(int show) {
    ShowSwingVolumes(show, weaponOriginRadius, weaponOriginCenter);
}

void PlayerController::ShowHitGroundCollider(int show) {
    Enable(hitGroundCollider.Get(), show == 1);
}

// Switches off all three volumes without asking which attack opened them, so it suits an
// interrupted attack as well as a finished one.
void PlayerController::HideWeaponCollider() {
    Enable(weaponCollider.Get(), false);
    Enable(weaponSphereCollider.Get(), false);
    Enable(hitGroundCollider.Get(), false);
}

void PlayerController::PlaySlash(const engine::Vec3& offsetDegrees, float lifetime) {
    // An event that arrives during the recovery is dropped whole: neither the slash nor the sound
    // plays.
    if (hurting) return;
    if (engine::ParticleSystem* slash = psSlash.Get()) {
        // The offset is applied in the hero's frame.
        slash->GetTransform().SetRotation(GetTransform().Rotation() * engine::Euler(offsetDegrees));
        slash->startLifetime = lifetime;
        slash->Play();
    }
    if (BattleHost* host = BattleHost::Current()) host->PlayHammerWhoosh(0.25f);
}

void PlayerController::Attack_1_Effect() {
    PlaySlash({0.0f, 40.0f, -90.0f}, 0.5f);
}
void PlayerController::Attack_5_Effect() {
    PlaySlash({0.0f, -160.0f, 90.0f}, 0.3f);
}

void PlayerController::PlayGroundEffect() {
    if (engine::ParticleSystem* ground = psHitGround.Get()) ground->Play();
    if (BattleHost* host = BattleHost::Current()) host->PlayHitGroundSFX(0.25f);
}

// ---------------------------------------------------------------- damage, coins and revival

namespace {
// Within this distance (metres) a weapon spares the hero while its enemy is down or staggered,
// or while the hero swings or casts; an enemy whose swing meets him farther out widens it.
constexpr float kCloseRange = 1.6f;
constexpr float kRevivalProtection = 3.5f;  // seconds
}  // namespace

// HealthStatus sets hurting or dead at once, so when two weapons touch the hero together, the
// second contact returns at the first test and one life is lost, not two. Without a battle host,
// contacts count as in a running battle.
void PlayerController::OnTriggerContact(engine::Collider& other) {
    // After a win nothing hurts: a shot still in flight must not turn it into a loss.
    const BattleHost* battle = BattleHost::Current();
    if (dead || hurting || (battle != nullptr && battle->IsOver())) return;
    const engine::SceneObject& object = other.Owner();
    // Tags are tested as words inside the tag, in this order.
    if (object.TagContains("EnemyWeapon")) {
        // Only this branch can spare the hero; missiles and arrows go straight to HealthStatus. A
        // tag holding both "EnemyWeapon" and "Arrow" ends here, even when the weapon is spared.
        if (!EnemyWeaponHurts(other)) return;
        PlayHitFlash(other);
        HealthStatus();
        if (BattleHost* host = BattleHost::Current()) host->PlayEnemyWeaponHitSFX(0.15f);
    } else if (object.TagContains("Missile")) {
        HealthStatus();
    } else if (object.TagContains("Arrow")) {
        if (BattleHost* host = BattleHost::Current()) host->PlayArrowHitSFX(0.2f);
        HealthStatus();
    }
}

// Distance is measured between the two transforms, not between surfaces. If the enemy answers a
// close range of 3, its weapon at 2.5 m goes on to the state tests below. A weapon with no
// Assailant on its root object uses 1.6, so at 2.5 m it hurts whatever the hero is doing.
bool PlayerController::EnemyWeaponHurts(const engine::Collider& weapon) const {
    const float range = glm::length(weapon.GetTransform().Position() - GetTransform().Position());
    const Assailant* enemy = weapon.Owner().Root().GetComponent<Assailant>();
    // The close range is where swings meet the hero: a large kind's, farther out than a man's.
    // A weapon thrown from afar always counts.
    const float closeRange =
        enemy != nullptr ? glm::max(kCloseRange, enemy->CloseRange(weapon)) : kCloseRange;
    if (range > closeRange) return true;
    if (enemy != nullptr && enemy->IsDeadOrHurting()) return false;
    return !CurrentStateHasTag("StandAttack") && !CurrentStateHasTag("Skill");
}

void PlayerController::PlayHitFlash(const engine::Collider& weapon) {
    engine::ParticleSystem* flash = psHit.Get();
    if (flash == nullptr) return;
    const engine::Vec3 at = weapon.GetTransform().Position();
    const engine::Vec3 direction = at - weapon.ClosestPoint(GetTransform().Position());
    // When the closest point coincides with the weapon's position there is no direction to look
    // along, so the flash keeps its last rotation.
    if (glm::length(direction) > 1e-5f) flash->GetTransform().SetRotation(engine::LookRotation(direction));
    flash->Play();
}

// Takes the life unconditionally, so the caller must have tested dead and hurting first. From 3
// lives, the first two hits lead to a recovery; the third reaches 0, sets dead and returns with no
// recovery scheduled.
void PlayerController::HealthStatus() {
    --health;
    BattleHost* host = BattleHost::Current();
    if (host != nullptr) host->ShowLives(health);
    engine::Animator* a = animator.Get();
    // The stagger and the fall both take a skill's animation away before its strike.
    CallOffSkill();
    if (health <= 0) {
        dead = true;
        if (a != nullptr) a->SetTrigger("Death");
        if (host != nullptr) host->LoseTheGame();
        return;
    }
    // Contacts are ignored from here until the delayed call clears the flag; without that call the
    // hero could not be hurt again.
    hurting = true;
    CallLater("CanHurtAgain", hurtingTime);
    if (a != nullptr) a->SetTrigger("Damage");
    // The interrupted swing's volumes must not stay on.
    HideWeaponCollider();
}

// Hides the volumes a second time because an animation event may have switched them on again
// during the recovery.
void PlayerController::CanHurtAgain() {
    hurting = false;
    HideWeaponCollider();
}

// The total is raised before the host is looked up, so coins count even when there is no host to
// show them.
void PlayerController::UpdateCoins(int coin) {
    coins = SaturatingAdd(coins, coin);
    BattleHost* host = BattleHost::Current();
    if (host == nullptr) return;
    host->ShowCoins(coins);
    // The end of the battle has credited what came before; a kill after it (a hammer still in
    // flight as the hero fell) would otherwise be shown and never saved.
    if (host->IsOver()) SaveCoinsToDatabase();
}

void PlayerController::SaveCoinsToDatabase() {
    PlayerDatabase* database = PlayerDatabase::instance();
    if (database == nullptr) return;
    // Only the difference is credited: 30 coins at a first defeat and 50 at a second, after a
    // revival, pay 30 and then 20. With no database the return above leaves coinsCredited_
    // untouched, so the amount stays owed.
    database->CreditCoins(coins - coinsCredited_);
    coinsCredited_ = coins;
    database->Save();
}

// Expects a fallen hero, whose health of 0 becomes 1. Clearing dead lets Update run and contacts
// count again, the latter once hurting is cleared too.
void PlayerController::Revival() {
    ++health;
    BattleHost* host = BattleHost::Current();
    if (host != nullptr) host->ShowLives(health);
    dead = false;
    // Reuses the recovery flag as protection, without the "Damage" trigger. Update does not test
    // hurting, so the hero can already act while contacts are ignored.
    hurting = true;
    CallLater("CanHurtAgain", kRevivalProtection);
    if (engine::Animator* a = animator.Get()) a->Play("Knockdown_Back_Up");
    if (host != nullptr) host->HeroRevived();
}

}  // namespace game
