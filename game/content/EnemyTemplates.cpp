/*
 * Finds the JSON files directly inside the enemy template folder and loads them one after another
 * through a single loader.
 */
#include "game/content/EnemyTemplates.h"

#include <algorithm>
#include <filesystem>
#include <vector>

#include "engine/core/AssetPath.h"
#include "engine/core/ContentError.h"
#include "engine/core/ContentLoader.h"

namespace game {

void LoadEnemyTemplates(engine::World& world) {
    const std::filesystem::path folder = engine::AssetPath("templates/enemies");
    std::error_code error;
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        if (entry.is_regular_file() && entry.path().extension() == ".json") files.push_back(entry.path());
    }
    // A folder that cannot be opened gives an empty loop, not an exception, so without this check
    // it would pass for a folder with no templates.
    if (error) throw engine::ContentError(folder.string(), "", "cannot list the folder: " + error.message());
    std::sort(files.begin(), files.end());  // the same order on every machine
    engine::ContentLoader loader(world);
    for (const auto& file : files) loader.LoadTemplates(file);
}

}  // namespace game
