#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace engine {
class Sprite;
}

namespace game {

// One offer of the shop catalogue.
struct ShopItem {
    enum class ShopItemType : std::int32_t { Lightning = 0, Thunder = 1 };

    std::string itemName;                        // shown on the row
    std::int32_t quantity = 0;                   // charges one purchase adds, >= 0
    std::int32_t itemPrice = 0;                  // coins, >= 0
    std::shared_ptr<const engine::Sprite> icon;  // the row's picture; may be null
    ShopItemType shopItemType = ShopItemType::Lightning;
};

}  // namespace game
