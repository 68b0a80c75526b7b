// The two lightning skills of PlayerController: the chain that strikes every enemy around the
// hero and draws a line to each, and the fall that drops a bolt on each.
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/World.h"
#include "engine/math/Rotation.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/ParticleSystem.h"
#include "game/data/PlayerDatabase.h"
#include "game/effects/LineRenderContrl.h"
#include "game/player/BattleHost.h"
#include "game/player/FanRays.h"
#include "game/player/LightningTargets.h"
#include "game/player/PlayerController.h"

namespace game {

namespace {
constexpr float kChainVolume = 0.5f;
constexpr float kFallVolume = 0.5f;
constexpr float kEmptyAirChainHeight = 1.7f;  // m above the hero's feet
const engine::Vec4 kSweepLineColour{1.0f, 1.0f, 0.0f, 1.0f};

// The save record's count of the charges a skill spends.
int PlayerData::*ChargeOf(bool chain) {
    return chain ? &PlayerData::lightning : &PlayerData::thunder;
}

// Spends one charge of count and saves; false, with nothing spent, when none is left.
bool SpendCharge(int PlayerData::*count) {
    // With no database the skill is refused just as it is with no charges left, so callers handle
    // one failure only.
    PlayerDatabase* database = PlayerDatabase::instance();
    if (database == nullptr || database->playerData.*count <= 0) return false;
    // The brackets are needed: prefix -- binds tighter than .*, so without them it would apply to
    // playerData itself. Save comes after the decrement so that the stored count already includes
    // this use.
    --(database->playerData.*count);
    database->Save();
    return true;
}

void GiveBackCharge(int PlayerData::*count) {
    PlayerDatabase* database = PlayerDatabase::instance();
    if (database == nullptr) return;
    ++(database->playerData.*count);
    database->Save();
}

}  // namespace

bool PlayerController::StartSkill(SkillCast skill) {
    // One skill at a time: a second press before the first one's strike would spend a charge
    // that no strike pays for. A dead hero's animation never reaches a strike.
    if (dead || casting_ != SkillCast::None) return false;
    if (CurrentStateHasTag("StandAttack") || CurrentStateHasTag("Skill")) return false;
    if (!SpendCharge(ChargeOf(skill == SkillCast::Chain))) return false;
    casting_ = skill;
    return true;
}

void PlayerController::LightningAttack() {
    if (!StartSkill(SkillCast::Chain)) return;
    if (engine::Animator* a = animator.Get()) a->SetBool("Lightning", true);
}

void PlayerController::LightningAirAttack() {
    if (!StartSkill(SkillCast::Fall)) return;
    if (engine::Animator* a = animator.Get()) a->SetTrigger("LightningAir");
}

void PlayerController::CallOffSkill() {
    if (casting_ != SkillCast::None) GiveBackCharge(ChargeOf(casting_ == SkillCast::Chain));
    casting_ = SkillCast::None;
    // Left set, the bool would take the hero back into the chain's state after the stagger, and
    // a trigger not yet taken would start the fall there.
    if (engine::Animator* a = animator.Get()) {
        a->SetBool("Lightning", false);
        a->ResetTrigger("LightningAir");
    }
}

void PlayerController::PlayLightningHitEffect(int playing) {
    if (playing != 1 || casting_ != SkillCast::Chain) return;
    casting_ = SkillCast::None;
    if (engine::ParticleSystem* effect = psLightningHit_0.Get()) {
        effect->Owner().SetActive(true);
        effect->Play();
    }
    CreateLightningChains();
}

// Sweeps once, then draws either a chain per object found or the default ring. The sound plays
// once per cast, however many chains there are.
void PlayerController::CreateLightningChains() {
    const std::vector<engine::SceneObject*> found = GetEnemies360();
    if (found.empty()) {
        CreateDefaultChains();
    } else {
        for (engine::SceneObject* t : found) CreateALigningChain(*t);
    }
    if (BattleHost* host = BattleHost::Current()) host->PlayLightningChainSFX(kChainVolume);
    // Scheduled on both branches, because the default chains need clearing too. The method is
    // given as text, so a rename has to be made here as well.
    CallLater("StopLightningAttack", attackTime);
}

// Compares by identity. Neighbouring spheres can touch the same object, and without this test it
// would be struck once per ray.
bool PlayerController::ExistCollider(const std::vector<engine::SceneObject*>& list,
                                     const engine::SceneObject* t) {
    return std::find(list.begin(), list.end(), t) != list.end();
}

// Sweeps spheres around the hero and returns each object hit once, in the order the rays first met
// it. A ray count below 1 gives an empty list, which callers treat as no enemies nearby.
std::vector<engine::SceneObject*> PlayerController::GetEnemies360() {
    std::vector<engine::SceneObject*> found;
    if (RaiseToOdd(sphereRay) < 1) return found;
    // A full circle in whole degrees per ray, the remainder dropped: 5 for 71 rays.
    const int wholeDegrees = 360 / sphereRay;
    const auto spacing = static_cast<float>(wholeDegrees);
    auto& physics = GetWorld().GetService<engine::PhysicsWorld>();
    const engine::Vec3 origin = CastOrigin();
    const double now = GetWorld().GetTime().gameTime;
    // Old lines go only once their time is up. With a rayTime of 2, a sweep at 10 keeps its lines
    // until 12; another at 11 adds to them and moves the limit for both to 13.
    if (now >= sweepLinesUntil_) sweepLines_.Clear();
    sweepLinesUntil_ = now + rayTime;
    for (int i = 0; i < sphereRay; ++i) {
        const engine::Vec3 direction = TurnedForward(FanAngle(i, spacing));
        sweepLines_.Add(origin, origin + direction * sphereRayLength, kSweepLineColour);
        // A cast yields at most one object, so the list never holds more entries than there are
        // rays.
        const auto hit = physics.SphereCast(origin, sphereRadius, direction, sphereRayLength, enemyLayer);
        if (hit && hit->object != nullptr && !ExistCollider(found, hit->object)) found.push_back(hit->object);
    }
    return found;
}

// Builds one chain around end: a hit effect as its child, a line aimed at it and parented to it,
// then end itself under linesRoot. Destroying end therefore removes the whole chain. ChainsDestroy
// looks only under linesRoot, so that reference must be set for the cleanup to work.
void PlayerController::AddChain(engine::SceneObject& end, bool lineRotationIdentity) {
    engine::World& world = GetWorld();
    if (const engine::SceneObject* hit = psLightningHit_Target.Get()) world.Instantiate(*hit, &end);
    if (const engine::SceneObject* lineTemplate = linnerLightning.Get()) {
        // The line starts at target_0, or at the hero's own position when that is unset.
        const engine::Transform* from = target_0.Get();
        const engine::Vec3 at = from != nullptr ? from->Position() : GetTransform().Position();
        const engine::Quat rotation = lineRotationIdentity ? engine::Quat{1.0f, 0.0f, 0.0f, 0.0f}
                                                           : lineTemplate->GetTransform().Rotation();
        engine::SceneObject& line = world.Instantiate(*lineTemplate, at, rotation, nullptr);
        if (auto* effect = line.GetComponent<LineRenderContrl>())
            effect->Target = engine::Ref<engine::Transform>(end.GetTransform());
        line.GetTransform().SetParent(&end.GetTransform(), true);
    }
    end.GetTransform().SetParent(linesRoot.Get(), true);
}

void PlayerController::CreateALigningChain(engine::SceneObject& t) {
    // An object without a strike point gets no chain, but the caller's loop goes on to the others,
    // unlike in CreateLightningFall.
    const std::optional<engine::Vec3> head = LightningTargets::StrikeAt(t);
    if (!head) return;
    engine::SceneObject& end = GetWorld().CreateObject("chain");
    // The end is fixed at the strike point and not parented to the enemy, so it does not follow
    // later movement.
    end.GetTransform().SetPosition(*head);
    AddChain(end, true);
}

// Draws chains into empty air, in a ring that starts straight ahead of the hero. With defautTarget
// 4 and a yaw of 30, the ends lie at 30, 120, 210 and 300 degrees.
void PlayerController::CreateDefaultChains() {
    if (defautTarget <= 0) return;
    // Integer division drops the remainder: 7 ends are 51 degrees apart, leaving 3 over. A count
    // above 360 gives 0 and puts all ends in one direction.
    const int wholeDegrees = 360 / defautTarget;
    const auto spacing = static_cast<float>(wholeDegrees);
    const float yaw = GetTransform().LocalEulerAngles().y;
    for (int i = 0; i < defautTarget; ++i) {
        engine::SceneObject& end = GetWorld().CreateObject("target" + std::to_string(i));
        engine::Transform& transform = end.GetTransform();
        transform.SetPositionAndRotation(GetTransform().Position(),
                                         engine::Euler(0.0f, yaw + spacing * static_cast<float>(i), 0.0f));
        // Forward depends on the rotation set just above, so the move outwards has to come second.
        transform.SetPosition(transform.Position() + transform.Forward() * defautLength +
                              engine::kVecUp * kEmptyAirChainHeight);
        AddChain(end, false);
    }
}

void PlayerController::StopLightningAttack() {
    // The stop of a chain that a hit cut short can come after the next chain's press; clearing
    // the bool then would end that chain before its strike.
    engine::Animator* a = animator.Get();
    if (a != nullptr && casting_ != SkillCast::Chain) a->SetBool("Lightning", false);
    ChainsDestroy();
    if (engine::ParticleSystem* effect = psLightningHit_0.Get()) {
        effect->Stop();
        effect->Owner().SetActive(false);
    }
}

// Destroys every child of linesRoot, so nothing that must outlast a chain may be parented there.
void PlayerController::ChainsDestroy() {
    engine::Transform* root = linesRoot.Get();
    if (root == nullptr) return;
    // A copy: destroying a child may take it out of the list being walked.
    const std::vector<engine::Transform*> children = root->Children();
    for (engine::Transform* child : children) GetWorld().Destroy(child->Owner());
}

// Places a copy of the template that removes itself after timeDestroy, so callers need no cleanup
// and must not keep the pointer beyond that. Returns nullptr when the template is unset.
engine::SceneObject* PlayerController::SpawnTimed(const engine::TemplateRef& effect, const engine::Vec3& at,
                                                  const engine::Quat& rotation) {
    const engine::SceneObject* source = effect.Get();
    if (source == nullptr) return nullptr;
    engine::SceneObject& copy = GetWorld().Instantiate(*source, at, rotation, nullptr);
    GetWorld().Destroy(copy, timeDestroy);
    return &copy;
}

void PlayerController::PlayLightningAirEffect() {
    if (casting_ != SkillCast::Fall) return;
    casting_ = SkillCast::None;
    CreateLightningFall();
    const engine::Transform* at = target_0.Get();
    SpawnTimed(psLightningRoot, at != nullptr ? at->Position() : GetTransform().Position(),
               GetTransform().Rotation());
}

void PlayerController::CreateLightningFall() {
    const std::vector<engine::SceneObject*> found = GetEnemies360();
    BattleHost* host = BattleHost::Current();
    if (found.empty()) {
        CreateDefaultLightnings();
        if (host != nullptr) host->PlayLightningFallSFX(kFallVolume);
        return;
    }
    for (engine::SceneObject* t : found) {
        const engine::Transform& at = t->GetTransform();
        // The bolt is spawned before the StrikeAt test, so an object that fails it still gets one.
        // For an enemy, a non-enemy and another enemy, in that order, two bolts fall, the third
        // object gets none and the sound is skipped.
        SpawnTimed(psLightning, at.Position(), at.Rotation());
        // An object on the enemy layer that is no enemy ends the strike here.
        if (!LightningTargets::StrikeAt(*t)) return;
    }
    if (host != nullptr) host->PlayLightningFallSFX(kFallVolume);
}

// Drops bolts in a ring at distanceFromPlayer, spaced as in CreateDefaultChains: 6 bolts stand 60
// degrees apart. Each one is turned to its own direction, and SpawnTimed removes them.
void PlayerController::CreateDefaultLightnings() {
    if (defaultLightning <= 0) return;
    const int wholeDegrees = 360 / defaultLightning;
    const auto spacing = static_cast<float>(wholeDegrees);
    const float yaw = GetTransform().LocalEulerAngles().y;
    for (int i = 0; i < defaultLightning; ++i) {
        const engine::Quat rotation = engine::Euler(0.0f, yaw + spacing * static_cast<float>(i), 0.0f);
        const engine::Vec3 at =
            GetTransform().Position() + rotation * engine::Vec3{0.0f, 0.0f, distanceFromPlayer};
        SpawnTimed(psLightningDefault, at, rotation);
    }
}

}  // namespace game
