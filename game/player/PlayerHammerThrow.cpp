// The hammer throw of PlayerController: the targeting fan and the flight out, back and into
// the hand.
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/World.h"
#include "engine/math/Rotation.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterMover.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/player/BattleHost.h"
#include "game/player/FanRays.h"
#include "game/player/PlayerController.h"

namespace game {

// (Outside the unnamed namespace: a coroutine frame may not hold a type of it for GCC.)
// A point of the hammer, in its own space, that a flight carries: where it is, and a move of the
// whole hammer that puts it somewhere.
struct HammerPoint {
    engine::Transform* hammer;
    engine::Vec3 local;
    engine::Vec3 Where() const { return hammer->TransformPoint(local); }
    void MoveTo(const engine::Vec3& point) const { hammer->Translate(point - Where()); }
};

namespace {
constexpr float kThrowVolume = 0.35f;
constexpr float kCatchVolume = 0.05f;
// A target this near the origin (squared length) is no target.
constexpr float kNoTarget = 1e-10f;

engine::Vec3 MoveTowards(const engine::Vec3& from, const engine::Vec3& to, float maxStep) {
    const engine::Vec3 way = to - from;
    const float length = glm::length(way);
    return length <= maxStep || length < 1e-6f ? to : from + way / length * maxStep;
}

// Turns the hammer about the world up axis through a point of its own (the point stays put).
void SpinAbout(engine::Transform& hammer, const engine::Vec3& pivot, const engine::Quat& spin) {
    hammer.SetPositionAndRotation(pivot + spin * (hammer.Position() - pivot), spin * hammer.Rotation());
}
}  // namespace

engine::Vec3 PlayerController::CastOrigin() const {
    const engine::CharacterMover* mover = controller.Get();
    return GetTransform().Position() + (mover != nullptr ? mover->center : engine::kVecZero);
}

engine::Vec3 PlayerController::TurnedForward(float degrees) const {
    const float radians = glm::radians(degrees);
    return GetTransform().Rotation() * engine::Vec3{std::sin(radians), 0.0f, std::cos(radians)};
}

bool PlayerController::HammerAtRest() const {
    const engine::Transform* hammer = propToSpin.Get();
    if (hammer == nullptr || hammer->Parent() != hand.Get()) return false;
    const engine::Quat offset = glm::inverse(zeroRotation) * hammer->LocalRotation();
    return glm::length(hammer->LocalPosition() - zeroPosition) < 1e-4f &&
           std::abs(std::abs(offset.w) - 1.0f) < 1e-4f;
}

engine::Vec3 PlayerController::HammerFlightPoint() const {
    const engine::Transform* hammer = propToSpin.Get();
    const engine::BoxCollider* volume = weaponCollider.Get();
    if (hammer == nullptr || volume == nullptr || !volume->GetTransform().IsChildOf(*hammer))
        return engine::kVecZero;
    return hammer->InverseTransformPoint(volume->GetTransform().TransformPoint(volume->center));
}

void PlayerController::SpinHammer() {
    StopSequence(spinCO);
    const engine::Vec3 target = DrawRays();
    spinCO = StartSequence(StartSpin(target));
    if (BattleHost* host = BattleHost::Current()) host->PlayHammerThrowSFX(kThrowVolume);
}

engine::Vec3 PlayerController::DrawRays() {
    if (RaiseToOdd(numberRays) < 1) return engine::kVecZero;
    const float spacing = angleCast / static_cast<float>(numberRays);
    auto& physics = GetWorld().GetService<engine::PhysicsWorld>();
    const engine::Vec3 origin = CastOrigin();
    // The first ray that hits wins, even over a nearer hit on a later ray.
    for (int i = 0; i < numberRays; ++i) {
        const auto hit = physics.SphereCast(origin, sphereRadius, TurnedForward(FanAngle(i, spacing)),
                                            rayLength, enemyLayer);
        if (hit) return hit->point;
    }
    return engine::kVecZero;
}

engine::Sequence PlayerController::StartSpin(engine::Vec3 target) {
    engine::Transform* hammer = propToSpin.Get();
    if (hammer == nullptr) co_return;
    if (engine::BoxCollider* volume = weaponCollider.Get()) volume->SetEnabled(true);
    hammerSpinning = true;
    hammer->SetParent(characterRoot.Get(), true);
    // The flight carries the hammer's head, where its volume strikes, not the grip: the head
    // reaches the point the fan aimed at, and the hammer spins about it.
    const HammerPoint flight{hammer, HammerFlightPoint()};
    startPosition = flight.Where();
    startRotation = hammer->LocalRotation();
    const bool targeted = glm::dot(target, target) >= kNoTarget;
    endPosition = targeted ? target : startPosition + GetTransform().Forward() * throwLong;

    const auto& time = GetWorld().GetTime();
    const engine::Quat spinOut = engine::AngleAxis(rotateSpeed, engine::kVecUp);
    const engine::Quat spinBack = engine::AngleAxis(backRotateSpeed, engine::kVecUp);
    // Out: each frame a fraction of the remaining way, spinning a fixed angle per frame.
    bool go = true;
    while (go) {
        flight.MoveTo(engine::Lerp(flight.Where(), endPosition, time.deltaTime * throwSpeed));
        if (glm::length(flight.Where() - endPosition) < hitDistance) go = false;
        SpinAbout(*hammer, flight.Where(), spinOut);
        co_await engine::NextFrame();
    }
    // Back to the release point at a steady speed; the catch animation starts on arrival and
    // the hammer is in the hand a frame later.
    bool catching = false;
    while (!catching) {
        flight.MoveTo(MoveTowards(flight.Where(), startPosition, time.deltaTime * backSpeed));
        SpinAbout(*hammer, flight.Where(), spinBack);
        if (glm::length(flight.Where() - startPosition) < catchDistance) {
            if (engine::Animator* a = animator.Get()) a->SetTrigger("Catch");
            catching = true;
        }
        co_await engine::NextFrame();
    }
    hammer->SetParent(hand.Get(), true);
    hammer->SetLocalPosition(zeroPosition);
    hammer->SetLocalRotation(zeroRotation);
    hammerSpinning = false;
    if (engine::BoxCollider* volume = weaponCollider.Get()) volume->SetEnabled(false);
    if (BattleHost* host = BattleHost::Current()) host->PlayCatchHammerSFX(kCatchVolume);
}

}  // namespace game
