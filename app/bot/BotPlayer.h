#pragma once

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
// player sees it (where the hero stands and faces, where enemies stand, and which of them are
// still on their feet) and plays through the same controls a person uses: the left stick, the
// attack, slam, throw and skill buttons, fed as its own input source. It calls no game operation.
// It sends a control only when its value changes, as a hand on a pad moves only to change what
// it holds.
class BotPlayer : public engine::Service {
public:
    // The input source of the bot's controls (see engine::InputDeviceState).
    static constexpr int kSource = -3;

    explicit BotPlayer(engine::World& world);

    void Step(engine::FramePhase phase) override;

private:
    BotView Look();
    void Play(const BotMove& move);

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
};

}  // namespace app
