#pragma once

#include <string>

#include "engine/math/Vector.h"

namespace engine {
class SceneObject;
class World;
}  // namespace engine

namespace app {

class BotSight;

// How the bot answers the battle's panels, as a person taps: it looks for the panel a player
// sees on screen and taps one of its visible buttons where it is drawn. On the revival offer it
// pays when the coins button is there, otherwise it declines; in the end-of-battle shop it buys
// the first charge whose buy button takes a tap, then presses play. It waits while the loading
// indicator or an advertisement covers the screen, and gives each panel a moment to be read.
class BotPanels {
public:
    // Seconds of real time a panel stays on screen before the bot taps.
    double readTime = 0.6;

    // Once per input phase; true while a panel has the bot's attention (no fighting then).
    bool Step(engine::World& world, BotSight& sight);

private:
    // Taps the button at that path if it is shown and takes taps; false otherwise.
    bool Tap(engine::World& world, BotSight& sight, const char* path);
    bool TapAt(engine::World& world, const engine::SceneObject& object);
    static engine::SceneObject* Button(BotSight& sight, const char* path);

    bool fingerDown_ = false;
    std::string panel_;  // the panel being read, "" when none
    double seenAt_ = 0.0;
    bool bought_ = false;
    bool played_ = false;
};

}  // namespace app
