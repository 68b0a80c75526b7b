#include "app/bot/BotPlayer.h"

#include "engine/core/World.h"
#include "engine/input/ControlPath.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/Collider.h"

namespace app {
namespace {

engine::ControlId Control(const char* path) {
    return *engine::ControlPath::Parse(path);
}

// An enemy on its feet: some solid collider of its body still takes blows. A fallen enemy's
// body goes limp (its colliders switch off) as it drops, which a player sees.
bool Standing(engine::SceneObject& enemy) {
    for (engine::Collider* collider : enemy.GetComponentsInChildren<engine::Collider>()) {
        if (!collider->isTrigger && collider->IsActiveAndEnabled()) return true;
    }
    return false;
}

}  // namespace

void BotPlayer::Step(engine::FramePhase phase) {
    if (phase != engine::FramePhase::Input) return;
    scenes_.Step();
    Play(world_.FindWithTag("Player") == nullptr ? BotMove{} : tactics_.Decide(Look()));
}

BotView BotPlayer::Look() const {
    BotView view;
    view.time = world_.GetTime().gameTime;
    const engine::Transform& hero = world_.FindWithTag("Player")->GetTransform();
    view.hero = hero.Position();
    view.heroForward = hero.Forward();
    for (engine::SceneObject* enemy : world_.FindAllWithTag("Enemy")) {
        if (enemy->IsAlive() && Standing(*enemy)) view.enemies.push_back(enemy->GetTransform().Position());
    }
    return view;
}

void BotPlayer::Play(const BotMove& move) {
    auto& input = world_.GetService<engine::InputSystem>();
    static const engine::ControlId stick = Control("<Gamepad>/leftStick");
    static const engine::ControlId attack = Control("<Keyboard>/enter");
    static const engine::ControlId slam = Control("<Keyboard>/b");
    input.SetControl(stick, move.stick, kSource);
    input.SetControl(attack, {move.attack ? 1.0f : 0.0f, 0.0f}, kSource);
    // A slam is a tap: pressed in one frame, let go in the next.
    const bool pressSlam = move.slam && !slamHeld_;
    input.SetControl(slam, {pressSlam ? 1.0f : 0.0f, 0.0f}, kSource);
    slamHeld_ = pressSlam;
}

}  // namespace app
