#include "app/bot/BotPlayer.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/input/ControlPath.h"
#include "engine/input/InputSystem.h"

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
    // A panel on screen takes the bot's attention; the hero's controls stay still meanwhile, and
    // the battle is looked at afresh once it is back.
    if (panels_.Step(world_, sight_) || sight_.WithTag("Player") == nullptr) {
        seenCount_ = 0;
        enemiesSeen_.clear();
        Play(BotMove{});
        return;
    }
    if (guided) {
        seenCount_ = 0;
        Play(*guided);
        return;
    }
    Look(NewSight());
    // The newest sight that is at least a reaction old is the one the hands answer now.
    const double now = SeenAt(seenCount_ - 1).view.time;
    const double due = now - kReactionSeconds + 1e-9;
    while (seenCount_ >= 2 && SeenAt(1).view.time <= due) ForgetOldest();
    if (SeenAt(0).view.time > due) {
        Play(BotMove{});  // nothing seen long enough ago yet: the battle has only just come up
        return;
    }
    const Percept& sight = SeenAt(0);
    Play(dodge_.Adjust(sight.view, sight.threats, tactics_.Decide(sight.view)));
}

BotPlayer::Percept& BotPlayer::NewSight() {
    if (seenCount_ == seen_.size()) {
        // Full: the ring grows at its end once its oldest sight stands first.
        std::rotate(seen_.begin(), seen_.begin() + static_cast<std::ptrdiff_t>(seenFirst_), seen_.end());
        seenFirst_ = 0;
        seen_.emplace_back();
    }
    ++seenCount_;
    return SeenAt(seenCount_ - 1);
}

void BotPlayer::ForgetOldest() {
    seenFirst_ = (seenFirst_ + 1) % seen_.size();
    --seenCount_;
}

void BotPlayer::Look(Percept& percept) {
    BotView& view = percept.view;
    view.time = world_.GetTime().gameTime;
    sight_.TakePicture();
    const engine::Transform& hero = sight_.WithTag("Player")->GetTransform();
    view.hero = hero.Position();
    view.heroForward = hero.Forward();
    SeeEnemies(view);
    // The counts the HUD shows (a counter at no charge is hidden).
    view.lightning = sight_.ShownNumber("BattleUI/HUD/Lightning/Text");
    view.thunder = sight_.ShownNumber("BattleUI/HUD/Thunder/Text");
    dodge_.Look(sight_, view.time, percept.threats);
}

void BotPlayer::SeeEnemies(BotView& view) {
    enemiesSeeing_.clear();
    for (engine::SceneObject* enemy : sight_.AllWithTag("Enemy")) {
        if (!enemy->IsAlive()) continue;
        const engine::Vec3 feet = enemy->GetTransform().Position();
        // Its body, a metre up, is what shows in the picture; one seen falling is done with.
        if (sight_.OnScreen(feet + engine::Vec3(0.0f, 1.0f, 0.0f))) {
            if (sight_.Standing(*enemy)) enemiesSeeing_.push_back({enemy->Id(), feet, view.time});
        } else if (const auto last = std::lower_bound(
                       enemiesSeen_.begin(), enemiesSeen_.end(), enemy->Id(),
                       [](const LastSeen& seen, engine::InstanceId id) { return seen.id < id; });
                   last != enemiesSeen_.end() && last->id == enemy->Id() &&
                   view.time - last->time <= kMemorySeconds) {
            enemiesSeeing_.push_back(*last);
        }
    }
    // In the order of their ids, as the tactics have always had them.
    std::sort(enemiesSeeing_.begin(), enemiesSeeing_.end(),
              [](const LastSeen& a, const LastSeen& b) { return a.id < b.id; });
    view.enemies.clear();
    for (const LastSeen& last : enemiesSeeing_) view.enemies.push_back(last.position);
    std::swap(enemiesSeen_, enemiesSeeing_);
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
