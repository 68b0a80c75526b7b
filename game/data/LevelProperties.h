#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "game/data/LevelLook.h"
#include "game/data/Piece.h"

namespace game {

// One environment layout: the pieces of a level's terrain, in order. The order of the pieces
// (and of each piece's points) is the order of the spawn points.
struct LevelProperties {
    // Label of the layout; nothing reads it.
    std::int32_t levelIndex = 0;
    // Stored with the layout; the boss count comes from LevelConfigProperties::numBoss.
    std::int32_t numBoss = 1;
    // Stored with the layout; nothing reads it.
    std::int32_t indexEnemyThrowing = 3;
    std::vector<Piece> Sections;
    // The valley's look, one of the catalogue's "looks"; nullptr leaves the battle scene's own.
    std::shared_ptr<const LevelLook> look;
};

}  // namespace game
