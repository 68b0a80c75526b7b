#pragma once

#include <filesystem>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "game/frontend/GamesItem.h"

namespace game {

// The more-games catalogue, assets/catalogues/more-games.json:
//   {"gameItems": [{"gameTitle": "...", "icon": "<sprite name>", "playStoreId": "com.x.y"}, ...]}
// Rows appear in this order; an empty list is allowed. Every key of an entry is required. An
// application id is two or more dot-separated names of letters, digits and '_', each starting
// with a letter, as the store's ids are, so that no entry can change what its link opens.
struct GameDatabase {
    std::vector<GamesItem> gameItems;

    // Throws engine::ContentError naming the file, the JSON path and the problem.
    static GameDatabase Load(const std::filesystem::path& file);
    static GameDatabase Parse(const std::string& text, const std::string& fileName);
    static GameDatabase FromJson(const nlohmann::json& document, const std::string& fileName);

    static bool IsApplicationId(std::string_view id);
};

}  // namespace game
