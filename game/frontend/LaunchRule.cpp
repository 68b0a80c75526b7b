/*
 * Maps the save to a first scene; with 20 levels, 3 keys give level 2 and 20 keys without the win
 * give 19.
 */
#include "game/frontend/LaunchRule.h"

#include "game/data/PlayerData.h"

namespace game {

LaunchChoice ChooseLaunch(const PlayerData& data, int levelCount) {
    const int keys = data.levels.Count();
    if (keys == 0) return {"Guide", std::nullopt};
    if (keys < levelCount || !data.win) return {"Level", keys - 1};
    return {"Menu", std::nullopt};
}

}  // namespace game
