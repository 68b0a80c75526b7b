#include "game/enemies/ThrowingAction.h"

#include "engine/anim/Animator.h"
#include "engine/core/Fields.h"
#include "engine/core/World.h"
#include "engine/math/Rotation.h"
#include "engine/physics/BoxCollider.h"
#include "game/enemies/FarAttackLog.h"

namespace game {
namespace {

// Spin per frame (degrees about world up), not per second: out, then back.
constexpr float kSpinOut = -15.0f;
constexpr float kSpinBack = -16.0f;
// Share of the return leg after which the hand reaches out ("Catch") or a shield rights itself.
constexpr float kCatchAt = 0.95f;

void SpinAboutUp(engine::Transform& prop, float degrees) {
    prop.SetRotation(glm::angleAxis(degrees * engine::kDegToRad, engine::kVecUp) * prop.Rotation());
}

}  // namespace

void ThrowingAction::DeclareOperations(engine::OperationList::Builder<ThrowingAction>& ops) {
    ops.Add("SpinWeapon", &ThrowingAction::SpinWeapon);
}

void ThrowingAction::DeclareFields(engine::FieldBuilder<ThrowingAction>& f) {
    f.Add("propToSpin", &ThrowingAction::propToSpin)
        .Add("hand", &ThrowingAction::hand)
        .Add("throwLong", &ThrowingAction::throwLong)
        .Add("flyingTime", &ThrowingAction::flyingTime, engine::kSeconds)
        .Add("shield", &ThrowingAction::shield)
        .Add("weaponCollider", &ThrowingAction::weaponCollider);
}

void ThrowingAction::Start() {
    characterRoot = GetTransform();
    if (const engine::Transform* prop = propToSpin.Get()) {
        zeroPosition = prop->LocalPosition();
        zeroRotation = prop->LocalRotation();
    }
    anim = Owner().GetComponent<engine::Animator>();
}

void ThrowingAction::SpinWeapon() {
    if (spinCO != 0) StopSequence(spinCO);
    spinCO = StartSequence(StartSpin());
}

void ThrowingAction::Launch(engine::Transform& prop) {
    weaponSpining = true;
    forceBack = false;
    if (engine::BoxCollider* collider = weaponCollider.Get()) collider->SetEnabled(true);
    // Thrown before this behaviour started (an event in its first frame), it flies under the root all the
    // same.
    engine::Transform* root = characterRoot.Get();
    prop.SetParent(root != nullptr ? root : &GetTransform(), true);
    startPosition = prop.Position();
    startRotation = prop.LocalRotation();
    endPosition = startPosition + GetTransform().Forward() * throwLong;
    if (shield) prop.SetRotation(engine::Euler(0.0f, 0.0f, 90.0f));
}

void ThrowingAction::Finish(engine::Transform& prop) {
    prop.SetParent(hand.Get(), false);
    prop.SetLocalPosition(zeroPosition);
    prop.SetLocalRotation(zeroRotation);
    Land();
}

void ThrowingAction::Land() {
    weaponSpining = false;
    if (engine::BoxCollider* collider = weaponCollider.Get()) collider->SetEnabled(false);
}

engine::Sequence ThrowingAction::StartSpin() {
    engine::Transform* prop = propToSpin.Get();
    if (prop == nullptr) co_return;  // a template without its weapon throws nothing
    Launch(*prop);
    GetWorld().GetService<FarAttackLog>().Thrown();
    const float rate = flyingTime > 0.0f ? 1.0f / flyingTime : 0.0f;
    float i = 0.0f;
    do {
        i = rate > 0.0f ? i + rate * GetWorld().GetTime().deltaTime : 1.0f;
        if (forceBack) i = 1.0f;
        prop->SetPosition(engine::Lerp(startPosition, endPosition, i));
        SpinAboutUp(*prop, kSpinOut);
        co_await engine::NextFrame();
        if ((prop = propToSpin.Get()) == nullptr) break;
    } while (i < 1.0f);
    if (prop == nullptr) {
        Land();
        co_return;
    }
    i = 0.0f;
    bool caught = false;
    do {
        i = rate > 0.0f ? i + rate * GetWorld().GetTime().deltaTime : 1.0f;
        prop->SetPosition(engine::Lerp(endPosition, startPosition, i));
        SpinAboutUp(*prop, kSpinBack);
        if (i > kCatchAt && !caught) {
            if (shield) {
                prop->SetRotation(engine::kQuatIdentity);  // again on every later step
            } else {
                if (engine::Animator* animator = anim.Get()) animator->SetTrigger("Catch");
                caught = true;
            }
        }
        co_await engine::NextFrame();
        // The weapon flies under this enemy and dies with it, which ends this sequence too; one
        // destroyed on its own ends the flight.
        if ((prop = propToSpin.Get()) == nullptr) break;
    } while (i < 1.0f);
    if (prop == nullptr) {
        Land();
        co_return;
    }
    Finish(*prop);
    GetWorld().GetService<FarAttackLog>().Returned();
}

}  // namespace game
