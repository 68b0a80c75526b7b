#pragma once

#include <algorithm>
#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/AssetPath.h"
#include "engine/core/ContentLoader.h"
#include "engine/core/World.h"
#include "game/enemies/EnemyAI.h"

namespace game::test {

// The enemy kinds: the templates of the shipped enemy files whose root carries an AI, in the
// order of their files, those that pass the filter when there is one, so that a kind added as
// data is tested with the others. The world must have loaded those files.
inline std::vector<std::string> EnemyKinds(engine::World& world,
                                           const std::function<bool(const EnemyAI&)>& filter = {}) {
    std::vector<std::filesystem::path> files;
    for (const auto& entry :
         std::filesystem::recursive_directory_iterator(engine::AssetPath("templates/enemies"))) {
        if (entry.is_regular_file() && entry.path().extension() == ".json") files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    std::vector<std::string> kinds;
    for (const auto& file : files) {
        const nlohmann::json document = engine::ContentLoader::ReadJson(file);
        for (const auto& root : document["templates"]) {
            const std::string name = root["name"].get<std::string>();
            const auto* ai = world.Templates().Get(name).GetComponent<EnemyAI>();
            if (ai != nullptr && (!filter || filter(*ai))) kinds.push_back(name);
        }
    }
    return kinds;
}

}  // namespace game::test
