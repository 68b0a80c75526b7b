#include "game/enemies/ChargeAction.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/Fields.h"
#include "engine/core/World.h"
#include "engine/math/Rotation.h"
#include "engine/nav/NavWorld.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/enemies/EnemyAI.h"
#include "game/enemies/FarAttackLog.h"
#include "game/player/PlayerController.h"

namespace game {
namespace {

// The lane is tested on the mesh every this many metres ...
constexpr float kLaneStep = 0.5f;
// ... and ends where the mesh lies farther aside than this (its edge) or where the ground
// rises or falls more than this between two tests (a drop, a wall), metres.
constexpr float kLaneOffMesh = 0.3f;
constexpr float kLaneStepHeight = 0.6f;
// The box within which the mesh's point under a lane point is looked for (m).
const engine::Vec3 kLaneSearch{0.5f, 2.0f, 0.5f};
// Obstacles are swept at this height above the feet (m).
constexpr float kSweepHeight = 1.0f;
// A lane found blocked is looked for again this much later (s).
constexpr float kRetry = 0.5f;
// The longest a wind-up and the recovery may take before a run that never ended is ended (s).
constexpr float kGiveUpSlack = 3.0f;
// A hero nearer the lane's line than this (m) stands in its way: the ram's half-width and his.
constexpr float kInTheWay = 1.25f;
// The mark lies this far above the ground (m).
constexpr float kMarkLift = 0.04f;

float Flat(const engine::Vec3& v) {
    return glm::length(engine::Vec2(v.x, v.z));
}

// Whether the animator plays, or blends into, a state of an attack.
bool InAttack(const engine::Animator& animator) {
    if (animator.CurrentState().IsTag("Attacking")) return true;
    const auto next = animator.NextState();
    return next.IsValid() && next.IsTag("Attacking");
}

}  // namespace

void ChargeAction::DeclareOperations(engine::OperationList::Builder<ChargeAction>& ops) {
    ops.Add("StartCharge", &ChargeAction::StartCharge);
}

void ChargeAction::DeclareFields(engine::FieldBuilder<ChargeAction>& f) {
    f.Add("chargeTrigger", &ChargeAction::chargeTrigger)
        .Add("endTrigger", &ChargeAction::endTrigger)
        .Add("minRange", &ChargeAction::minRange)
        .Add("maxRange", &ChargeAction::maxRange)
        .Add("chargeSpeed", &ChargeAction::chargeSpeed, engine::kSpeed)
        .Add("overrun", &ChargeAction::overrun)
        .Add("stopShort", &ChargeAction::stopShort)
        .Add("laneRadius", &ChargeAction::laneRadius)
        .Add("layerMask", &ChargeAction::layerMask)
        .Add("mark", &ChargeAction::mark)
        .Add("ramCollider", &ChargeAction::ramCollider);
}

double ChargeAction::Now() const {
    return GetWorld().GetTime().gameTime;
}

void ChargeAction::Start() {
    ai_ = engine::Ref<EnemyAI>(Owner().GetComponent<EnemyAI>());
    anim_ = engine::Ref<engine::Animator>(Owner().GetComponent<engine::Animator>());
    ShowMark(false);
}

void ChargeAction::Update() {
    EnemyAI* ai = ai_.Get();
    engine::Animator* animator = anim_.Get();
    const engine::Transform* hero = ai != nullptr ? ai->target.Get() : nullptr;
    if (ai == nullptr || animator == nullptr || hero == nullptr) return;
    if (charging) {
        // A hit or a death took it out of the charge's states: it ends where it stands.
        if (ai->death || ai->hurting || !InAttack(*animator)) {
            End(false);
            return;
        }
        if (running) Run(hero->Position());
        return;
    }
    if (!MayCharge(*ai, hero->Position())) return;
    engine::Vec3 toHero = hero->Position() - GetTransform().Position();
    toHero.y = 0.0f;
    const float distance = glm::length(toHero);
    const engine::Vec3 direction = toHero / distance;
    const float length = FreeLength(direction, distance + overrun);
    // A lane that does not bring it up to the hero is no charge.
    if (length < distance - stopShort) {
        retryAt_ = Now() + kRetry;
        return;
    }
    Begin(*ai, direction, length);
}

bool ChargeAction::MayCharge(const EnemyAI& ai, const engine::Vec3& heroAt) const {
    // Switched off, it decides nothing, as its EnemyAI does not.
    if (!ai.Enabled() || ai.death || ai.hurting) return false;
    if (const PlayerController* player = ai.playerController.Get(); player != nullptr && player->dead)
        return false;
    if (InAttack(*anim_)) return false;
    if (Now() <= ai.nextAttackTime || Now() < retryAt_) return false;
    const float distance = Flat(heroAt - GetTransform().Position());
    return distance > minRange && distance < maxRange;
}

float ChargeAction::FreeLength(const engine::Vec3& direction, float most) const {
    engine::World& world = GetWorld();
    const engine::Vec3 feet = GetTransform().Position();
    float length = most;
    const auto blocked = world.GetService<engine::PhysicsWorld>().SphereCast(
        feet + engine::kVecUp * kSweepHeight, laneRadius, direction, most, layerMask);
    if (blocked) length = std::min(length, blocked->distance);
    // Without a mesh under it there is no lane at all.
    const auto& nav = world.GetService<engine::NavWorld>();
    const auto start = nav.NearestPoint(feet, kLaneSearch);
    if (!start) return 0.0f;
    float groundY = start->y;
    for (float along = kLaneStep; along <= length; along += kLaneStep) {
        const engine::Vec3 point = feet + direction * along;
        const auto ground = nav.NearestPoint(point, kLaneSearch);
        if (!ground || Flat(*ground - point) > kLaneOffMesh ||
            std::abs(ground->y - groundY) > kLaneStepHeight)
            return along - kLaneStep;
        groundY = ground->y;
    }
    return length;
}

void ChargeAction::Begin(EnemyAI& ai, const engine::Vec3& direction, float length) {
    from_ = GetTransform().Position();
    lane_ = direction;
    laneLength = length;
    ran_ = 0.0f;
    charging = true;
    running = false;
    // Square to the lane, so the wind-up points where it will run.
    GetTransform().SetRotation(engine::LookRotation(direction));
    ai.nextAttackTime = static_cast<float>(Now()) + ai.attackRate;
    giveUpAt_ = Now() + kGiveUpSlack + length / std::max(chargeSpeed, 0.1f);
    anim_->SetTrigger(chargeTrigger);
    ShowMark(true);
}

void ChargeAction::StartCharge() {
    if (!charging || running) return;
    running = true;
    ShowMark(false);
    if (engine::BoxCollider* ram = ramCollider.Get()) ram->SetEnabled(true);
    GetWorld().GetService<FarAttackLog>().Charged();
}

void ChargeAction::Run(const engine::Vec3& heroAt) {
    engine::Transform& self = GetTransform();
    engine::Vec3 toHero = heroAt - self.Position();
    toHero.y = 0.0f;
    // Up to the hero, if he is still in its way; one who stepped out of the lane is run past.
    const float along = glm::dot(toHero, lane_);
    const bool inTheWay = along > 0.0f && along <= stopShort && Flat(toHero - lane_ * along) < kInTheWay;
    if (Now() > giveUpAt_ || inTheWay) {
        End(true);
        return;
    }
    const float advance = std::min(chargeSpeed * GetWorld().GetTime().deltaTime, laneLength - ran_);
    const engine::Vec3 next = from_ + lane_ * (ran_ + advance);
    const auto ground = GetWorld().GetService<engine::NavWorld>().NearestPoint(next, kLaneSearch);
    if (!ground) {
        End(true);
        return;
    }
    self.SetPosition({next.x, ground->y, next.z});
    ran_ += advance;
    if (ran_ >= laneLength) End(true);
}

void ChargeAction::End(bool finished) {
    charging = false;
    running = false;
    ShowMark(false);
    if (engine::BoxCollider* ram = ramCollider.Get()) ram->SetEnabled(false);
    if (engine::Animator* animator = anim_.Get()) {
        // A wind-up cut short before it began leaves no trigger to start it later.
        animator->ResetTrigger(chargeTrigger);
        if (finished) animator->SetTrigger(endTrigger);
    }
    if (EnemyAI* ai = ai_.Get(); ai != nullptr && finished)
        ai->nextAttackTime = static_cast<float>(Now()) + ai->attackRate;
}

void ChargeAction::ShowMark(bool show) {
    engine::Transform* strip = mark.Get();
    if (strip == nullptr) return;
    strip->Owner().SetActive(show);
    if (!show) return;
    // Along the lane from the feet, tilted to the ground where the lane ends.
    const auto end =
        GetWorld().GetService<engine::NavWorld>().NearestPoint(from_ + lane_ * laneLength, kLaneSearch);
    const float rise = end ? end->y - from_.y : 0.0f;
    const float pitch = -std::atan2(rise, std::max(laneLength, 0.01f)) * engine::kRadToDeg;
    strip->SetLocalRotation(engine::Euler(pitch, 0.0f, 0.0f));
    strip->SetLocalPosition({0.0f, kMarkLift + 0.5f * rise, 0.5f * laneLength});
    const engine::Vec3 size = strip->LocalScale();
    strip->SetLocalScale({size.x, size.y, std::hypot(laneLength, rise)});
}

}  // namespace game
