#pragma once

#include <vector>

#include "game/data/LevelConfigProperties.h"

namespace game {

// The playable levels in play order: entry i is level i + 1. Read-only at run time.
struct Levels {
    std::vector<LevelConfigProperties> levels;
};

}  // namespace game
