#pragma once

#include <filesystem>
#include <vector>

#include "game/frontend/ShopItem.h"

namespace game {

// The shop catalogue: its offers in row order. A content file:
//   {"shopItems": [{"itemName": "Storm Cell", "quantity": 3, "itemPrice": 120,
//                   "icon": "IconLightning", "shopItemType": "Lightning"}, ...]}
// Every key is required but "icon"; an unknown key, a wrong type, a negative quantity or price,
// or an unknown sprite or type throws engine::ContentError naming the file and the JSON path.
struct ShopDataBase {
    std::vector<ShopItem> shopItems;

    static ShopDataBase Load(const std::filesystem::path& file);
};

}  // namespace game
