#pragma once

#include <cstdint>

#include "game/data/IntBoolDictionary.h"

namespace game {

// The player's lasting progress, one record in the save file. Field order is the file's order.
struct PlayerData {
    // Coin balance.
    std::int32_t coins = 0;
    // Charges of the lightning chain skill.
    std::int32_t lightning = 4;
    // Charges of the lightning fall skill.
    std::int32_t thunder = 4;
    // Unlocked levels: key = 0-based level index, value always true. A level is unlocked when
    // its key is present; the key count is the number of unlocked levels.
    IntBoolDictionary levels;
    // Set once the tutorial has been completed.
    bool guided = false;
    // Set once the last level of the catalogue has been won.
    bool win = false;

    bool operator==(const PlayerData&) const = default;
};

}  // namespace game
