#include "app/bot/BotPlayer.h"

#include "engine/core/World.h"
#include "engine/input/ControlPath.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/Collider.h"
#include "game/data/PlayerDatabase.h"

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
    const std::optional<BotMove> guided = scenes_.Step();
    // A panel on screen takes the bot's attention; the hero's controls stay still meanwhile.
    if (panels_.Step(world_) || world_.FindWithTag("Player") == nullptr) {
        Play(BotMove{});
        return;
    }
    if (guided) {
        Play(*guided);
        return;
    }
    const BotView view = Look();
    Play(dodge_.Adjust(view, dodge_.Look(world_, view.time), tactics_.Decide(view)));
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
    // The counts the HUD shows.
    if (const game::PlayerDatabase* database = game::PlayerDatabase::instance()) {
        view.lightning = database->playerData.lightning;
        view.thunder = database->playerData.thunder;
    }
    return view;
}

void BotPlayer::Play(const BotMove& move) {
    auto& input = world_.GetService<engine::InputSystem>();
    static const engine::ControlId stick = Control("<Gamepad>/leftStick");
    static const engine::ControlId attack = Control("<Keyboard>/enter");
    static const engine::ControlId slam = Control("<Keyboard>/b");
    static const engine::ControlId throwHammer = Control("<Keyboard>/space");
    static const engine::ControlId chain = Control("<Keyboard>/n");
    static const engine::ControlId storm = Control("<Keyboard>/v");
    input.SetControl(stick, move.stick, kSource);
    input.SetControl(attack, {move.attack ? 1.0f : 0.0f, 0.0f}, kSource);
    // The buttons are taps: pressed in one frame, let go in the next.
    const auto tap = [&](const engine::ControlId& control, bool wanted, bool& held) {
        const bool press = wanted && !held;
        input.SetControl(control, {press ? 1.0f : 0.0f, 0.0f}, kSource);
        held = press;
    };
    tap(slam, move.slam, slamHeld_);
    tap(throwHammer, move.throwHammer, throwHeld_);
    tap(chain, move.chain, chainHeld_);
    tap(storm, move.storm, stormHeld_);
}

}  // namespace app
