#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/TemplateStore.h"

namespace game {

// One playable level of the catalogue.
struct LevelConfigProperties {
    // The entry's own position in Levels::levels, 0-based.
    std::int32_t levelIndex = 0;
    // Index into LevelData::levels of the environment layout this level uses.
    std::int32_t levelIndexEnv = 0;
    // Boss enemies created at the layout's last spawn point; 0 makes it an ordinary spawn.
    std::int32_t numBoss = 1;
    // Template of every boss enemy; set whenever numBoss is 1 or more.
    engine::TemplateRef bossPrefab;
    // Stored with the level; nothing reads it.
    std::int32_t indexEnemyThrowing = 3;
    // Ordinary enemy templates, at least one; a spawn picks one uniformly at random.
    std::vector<engine::TemplateRef> enemyPrefabs;
    // Weapon-throwing enemy templates; at least one whenever the layout has a farAttack piece.
    std::vector<engine::TemplateRef> throwEnemyPrefabs;
};

}  // namespace game
