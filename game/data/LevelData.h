#pragma once

#include <vector>

#include "game/data/LevelProperties.h"

namespace game {

// The environment layouts, addressed by LevelConfigProperties::levelIndexEnv. Read-only at run time.
struct LevelData {
    std::vector<LevelProperties> levels;
};

}  // namespace game
