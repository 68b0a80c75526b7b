#pragma once

#include "engine/core/AssetPath.h"
#include "game/data/LevelCatalogue.h"

namespace game::testing {

// The number of levels of the content the tests run on (assets/, or the copy KELM_ASSETS names),
// read as the game reads its catalogue: tests that walk the levels follow the content.
inline int LevelCount() {
    static const int count = static_cast<int>(
        LevelCatalogue::Load(engine::AssetPath("levels/catalogue.json")).levelConfig->levels.size());
    return count;
}

}  // namespace game::testing
