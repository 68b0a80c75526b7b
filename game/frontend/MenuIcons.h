#pragma once

namespace game {

// Adds the menu's icons to the sprite library, for content to name: "IconLock", "IconCheck",
// "IconShare", "IconStar" and "IconMore" (white shapes edged in black, so an image's colour
// tints the shape). Idempotent.
void AddMenuIcons();

}  // namespace game
