#pragma once

#include <vector>

#include "app/bot/BotDodge.h"
#include "app/bot/BotPanels.h"
#include "app/bot/BotScenes.h"
#include "app/bot/BotSight.h"
#include "app/bot/BotTactics.h"
#include "engine/core/Service.h"
#include "engine/input/ControlPath.h"

namespace engine {
class InputSystem;
class World;
}  // namespace engine

namespace app {

// The player program of --bot. Each frame, in the input phase, it looks at the scene as a
// player sees it: where the hero stands and faces, the enemies in the camera's picture (and,
// for a moment, those that just left it) and which of them are still on their feet, what flies
// in the picture, and the charges the HUD shows. It acts on what it saw kReactionSeconds ago,
// as a person's hands follow the eyes, and plays through the same controls a person uses: the
// left stick, the attack, slam, throw and skill buttons, fed as its own input source. It calls
// no game operation. It sends a control only when its value changes, as a hand on a pad moves
// only to change what it holds.
class BotPlayer : public engine::Service {
public:
    // The input source of the bot's controls (see engine::InputDeviceState).
    static constexpr int kSource = -3;
    // Between a sight and the move that answers it: a person's reaction to what the eyes see.
    static constexpr double kReactionSeconds = 0.25;
    // An enemy that walked out of the picture is still where it was last seen, for this long.
    static constexpr double kMemorySeconds = 1.0;

    explicit BotPlayer(engine::World& world);

    void Step(engine::FramePhase phase) override;

private:
    // What the eyes take in now.
    struct Percept {
        BotView view;
        std::vector<BotThreat> threats;
    };
    // Fills the percept, reusing what it holds.
    void Look(Percept& percept);
    void Play(const BotMove& move);
    // The enemies in the picture now, and those seen in it within kMemorySeconds.
    void SeeEnemies(BotView& view);

    struct LastSeen {
        engine::InstanceId id;
        engine::Vec3 position;
        double time;
    };
    // The sights not yet acted on, oldest first: a ring whose percepts keep their lists from
    // frame to frame, so that a sight costs no allocation once the ring has grown.
    Percept& SeenAt(std::size_t i) { return seen_[(seenFirst_ + i) % seen_.size()]; }
    Percept& NewSight();
    void ForgetOldest();

    engine::World& world_;
    engine::InputSystem& input_;
    BotSight sight_{world_};
    BotTactics tactics_;
    BotDodge dodge_;
    BotPanels panels_;
    BotScenes scenes_{world_};
    bool slamHeld_ = false;
    bool throwHeld_ = false;
    bool chainHeld_ = false;
    bool stormHeld_ = false;
    // What the bot's source holds of each control it plays; nothing before the first frame.
    std::vector<std::pair<engine::ControlId, engine::Vec2>> held_;
    std::vector<Percept> seen_;
    std::size_t seenFirst_ = 0;
    std::size_t seenCount_ = 0;
    // The enemies last seen, by id, and those seen now as they are taken; the two swap.
    std::vector<LastSeen> enemiesSeen_;
    std::vector<LastSeen> enemiesSeeing_;
};

}  // namespace app
