/*
 * Keeps a single strike in a function-local static, built on first use, so Install can run at
 * start-up whatever the order of static initialisation.
 */
#include "game/player/LightningTargets.h"

#include <utility>

namespace game {

LightningTargets::Strike& LightningTargets::Current() {
    static Strike strike;
    return strike;
}

void LightningTargets::Install(Strike strike) {
    Current() = std::move(strike);
}

std::optional<engine::Vec3> LightningTargets::StrikeAt(engine::SceneObject& found) {
    const Strike& strike = Current();
    if (!strike) return std::nullopt;
    return strike(found);
}

}  // namespace game
