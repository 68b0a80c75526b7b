#pragma once

#include "app/bot/BotDodge.h"
#include "app/bot/BotPanels.h"
#include "app/bot/BotScenes.h"
#include "app/bot/BotTactics.h"
#include "engine/core/Service.h"

namespace engine {
class World;
}

namespace app {

// The player program of --bot. Each frame, in the input phase, it looks at the scene as a
// player sees it (where the hero stands and faces, where enemies stand, and which of them are
// still on their feet) and plays through the same controls a person uses: the left stick, the
// attack, slam, throw and skill buttons, fed as its own input source. It calls no game operation.
class BotPlayer : public engine::Service {
public:
    // The input source of the bot's controls (see engine::InputDeviceState).
    static constexpr int kSource = -3;

    explicit BotPlayer(engine::World& world) : world_(world) {}

    void Step(engine::FramePhase phase) override;

private:
    BotView Look() const;
    void Play(const BotMove& move);

    engine::World& world_;
    BotTactics tactics_;
    BotDodge dodge_;
    BotPanels panels_;
    BotScenes scenes_{world_};
    bool slamHeld_ = false;
    bool throwHeld_ = false;
    bool chainHeld_ = false;
    bool stormHeld_ = false;
};

}  // namespace app
