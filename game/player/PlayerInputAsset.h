#pragma once

namespace game {

// The stored JSON text of the hero's input action asset "PlayerInput".
extern const char* const kPlayerInputAssetJson;

}  // namespace game
