#pragma once

#include <memory>
#include <string>

namespace engine {
class Sprite;
}

namespace game {

// One entry of the more-games list.
struct GamesItem {
    std::string gameTitle;                       // shown on the row
    std::shared_ptr<const engine::Sprite> icon;  // by sprite name in the catalogue
    std::string playStoreId;                     // that game's application id
};

}  // namespace game
