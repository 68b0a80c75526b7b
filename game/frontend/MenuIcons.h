#pragma once

namespace game {

// Adds the menu's icons to the sprite library, for content to name: "IconLock", "IconCheck",
// "IconShare", "IconStar", "IconMore", and the more-games list's "IconLantern", "IconAnvil" and
// "IconKite" (white shapes edged in black, so an image's colour tints the shape). Idempotent.
void AddMenuIcons();

}  // namespace game
