#pragma once

#include <functional>
#include <optional>

#include "engine/math/Vector.h"

namespace engine {
class SceneObject;
}

namespace game {

// How the lightning skills strike what their sweep found. The hero knows nothing of enemies,
// so the enemies' side installs the strike at start-up: it gives one lightning hit to the enemy
// on the object and answers the point above its head, or nothing when the object is no enemy.
class LightningTargets {
public:
    using Strike = std::function<std::optional<engine::Vec3>(engine::SceneObject& found)>;

    // Replaces the installed strike; an empty one strikes nothing.
    static void Install(Strike strike);
    // The installed strike's answer; nothing when none is installed.
    static std::optional<engine::Vec3> StrikeAt(engine::SceneObject& found);

private:
    static Strike& Current();
};

}  // namespace game
