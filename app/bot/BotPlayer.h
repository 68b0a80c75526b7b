#pragma once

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
// attack button and the slam button, fed as its own input source. It calls no game operation.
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
    BotScenes scenes_{world_};
    bool slamHeld_ = false;
};

}  // namespace app
