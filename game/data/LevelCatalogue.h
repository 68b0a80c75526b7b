#pragma once

#include <filesystem>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/ContentError.h"
#include "game/data/LevelData.h"
#include "game/data/Levels.h"

namespace engine {
class TemplateStore;
}

namespace game {

// The level catalogue: the two asset records that the cross-scene state holds, read from one
// content file:
//   {"levelConfig": {"levels": [{"levelIndex": 0, "levelIndexEnv": 0, "numBoss": 1,
//                                "bossPrefab": "Boss", "indexEnemyThrowing": 3,
//                                "enemyPrefabs": ["Grunt"], "throwEnemyPrefabs": []}, ...]},
//    "levelData": {"levels": [{"levelIndex": 0, "numBoss": 1, "indexEnemyThrowing": 3,
//                              "look": "highland",
//                              "Sections": [{"piecePrefab": "Bridge", "postion": [0, 0, 0],
//                                            "farAttack": false}, ...]}, ...]},
//    "looks": {"highland": {"sunRotation": [50, 30, 0], "sunColor": [1, 0.95, 0.85, 1],
//                           "sunIntensity": 1, "ambientColor": [...], "skyHorizon": [...],
//                           "skyTop": [...], "fogColor": [...], "fogStart": 18, "fogEnd": 30,
//                           "colors": {"grass": [0.42, 0.72, 0.3, 1], ...}}, ...}}
// (see LevelLook). "looks" and a layout's "look" may be left out: that layout keeps the battle
// scene's light and the pieces' own colours.
// Missing fields keep their defaults; unknown fields are errors. Every fault is an
// engine::ContentError naming the file, the JSON path and the entry that breaks the rule.
class LevelCatalogue {
public:
    std::shared_ptr<const Levels> levelConfig;
    std::shared_ptr<const LevelData> levelData;

    // Bounds of the catalogue's counts, far above any level worth playing.
    static constexpr long long kMaxLevels = 1000;         // levels, and layouts
    static constexpr long long kMaxBosses = 8;            // numBoss of a level
    static constexpr long long kMaxIndexThrowing = 1000;  // indexEnemyThrowing, at least 1
    static constexpr long long kMaxKinds = 64;            // templates in one enemy list
    static constexpr long long kMaxPieces = 256;          // pieces of one layout

    // Reads and checks the file: its structure and the invariants that need no templates (at
    // least one level and one layout; levelIndex equals the entry's position; levelIndexEnv
    // names a layout; a layout's look is one of "looks", its colours within 0..1 and its fog
    // ending beyond its start; at least one enemy template; throwing enemy templates when the layout has
    // a farAttack piece; a boss template when numBoss is 1 or more; no level plays like an
    // earlier one, with the same layout, enemies and bosses; every count within its bound).
    static LevelCatalogue Load(const std::filesystem::path& file);
    static LevelCatalogue Load(const nlohmann::json& document, const std::string& fileName);
    // Load, then CheckTemplates: what the game does once its templates are in.
    static LevelCatalogue Load(const std::filesystem::path& file, const engine::TemplateStore& templates);

    // The invariants that need the templates, once they are loaded: every named template
    // exists; every piece template carries PieceProperties on its root, with its spawn points
    // inside its Length; each piece of a layout starts where the one before ends (same x, z at
    // its end); every layout has a spawn point, and its last lies farther along z than every
    // other (the boss wave ends the waves). The first fault as an engine::ContentError.
    void CheckTemplates(const engine::TemplateStore& templates) const;
    // Every fault CheckTemplates would find, in file order.
    std::vector<engine::ContentError> TemplateFaults(const engine::TemplateStore& templates) const;

    // The file it came from, for error messages.
    const std::string& FileName() const { return fileName_; }

private:
    std::string fileName_;
    // Every template name in the file with the JSON path that names it.
    std::vector<std::pair<std::string, std::string>> templateNames_;
};

}  // namespace game
