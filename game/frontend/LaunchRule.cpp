#include "game/frontend/LaunchRule.h"

#include <algorithm>

#include "game/data/PlayerData.h"

namespace game {

LaunchChoice ChooseLaunch(const PlayerData& data, int levelCount) {
    // Keys the catalogue has no level for (a save from a longer catalogue, or an edited one) are
    // left in the file and out of the count.
    const auto keys =
        static_cast<int>(std::count_if(data.levels.Entries().begin(), data.levels.Entries().end(),
                                       [levelCount](const IntBoolDictionary::Entry& entry) {
                                           return entry.first >= 0 && entry.first < levelCount;
                                       }));
    if (keys == 0) return {"Guide", std::nullopt};
    if (keys < levelCount || !data.win) return {"Level", keys - 1};
    return {"Menu", std::nullopt};
}

}  // namespace game
