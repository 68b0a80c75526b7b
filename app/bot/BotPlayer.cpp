#include "app/bot/BotPlayer.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/input/ControlPath.h"
#include "engine/input/InputSystem.h"
#include "game/data/PlayerDatabase.h"

namespace app {
namespace {

engine::ControlId Control(const char* path) {
    return *engine::ControlPath::Parse(path);
}

}  // namespace

BotPlayer::BotPlayer(engine::World& world) : world_(world), input_(world.GetService<engine::InputSystem>()) {}

void BotPlayer::Step(engine::FramePhase phase) {
    if (phase != engine::FramePhase::Input) return;
    const std::optional<BotMove> guided = scenes_.Step();
    // A panel on screen takes the bot's attention; the hero's controls stay still meanwhile.
    if (panels_.Step(world_, sight_) || sight_.WithTag("Player") == nullptr) {
        Play(BotMove{});
        return;
    }
    if (guided) {
        Play(*guided);
        return;
    }
    const BotView view = Look();
    Play(dodge_.Adjust(view, dodge_.Look(sight_, view.time), tactics_.Decide(view)));
}

BotView BotPlayer::Look() {
    BotView view;
    view.time = world_.GetTime().gameTime;
    const engine::Transform& hero = sight_.WithTag("Player")->GetTransform();
    view.hero = hero.Position();
    view.heroForward = hero.Forward();
    for (engine::SceneObject* enemy : sight_.AllWithTag("Enemy")) {
        if (enemy->IsAlive() && sight_.Standing(*enemy))
            view.enemies.push_back(enemy->GetTransform().Position());
    }
    // The counts the HUD shows.
    if (const game::PlayerDatabase* database = game::PlayerDatabase::instance()) {
        view.lightning = database->playerData.lightning;
        view.thunder = database->playerData.thunder;
    }
    return view;
}

void BotPlayer::Play(const BotMove& move) {
    static const engine::ControlId stick = Control("<Gamepad>/leftStick");
    static const engine::ControlId attack = Control("<Keyboard>/enter");
    static const engine::ControlId slam = Control("<Keyboard>/b");
    static const engine::ControlId throwHammer = Control("<Keyboard>/space");
    static const engine::ControlId chain = Control("<Keyboard>/n");
    static const engine::ControlId storm = Control("<Keyboard>/v");
    // Setting a control to what it holds would only make every action look at it again.
    const auto set = [&](const engine::ControlId& control, engine::Vec2 value) {
        auto held =
            std::find_if(held_.begin(), held_.end(), [&](const auto& h) { return h.first == control; });
        if (held == held_.end()) {
            held_.emplace_back(control, value);
        } else if (held->second == value) {
            return;
        } else {
            held->second = value;
        }
        input_.SetControl(control, value, kSource);
    };
    set(stick, move.stick);
    set(attack, {move.attack ? 1.0f : 0.0f, 0.0f});
    // The buttons are taps: pressed in one frame, let go in the next.
    const auto tap = [&](const engine::ControlId& control, bool wanted, bool& held) {
        const bool press = wanted && !held;
        set(control, {press ? 1.0f : 0.0f, 0.0f});
        held = press;
    };
    tap(slam, move.slam, slamHeld_);
    tap(throwHammer, move.throwHammer, throwHeld_);
    tap(chain, move.chain, chainHeld_);
    tap(storm, move.storm, stormHeld_);
}

}  // namespace app
