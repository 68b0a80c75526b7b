#pragma once

namespace game {

// Adds the interface's vector icons to the sprite library, for content to name: "IconHeart",
// "IconCoin", "IconLightning", "IconStorm", "IconPause", "IconReplay", "IconSlam" (a hammer
// striking the ground) and "IconThrow" (a hammer flying off): white shapes with a black outline,
// so an image's colour tints the shape and keeps the outline dark; the coin's rim is a darker
// band inside. The panels and buttons ("UiPanel", "UiButton", ...) are the looks file's
// (UseUiLooks). Idempotent.
void AddInterfaceIcons();

}  // namespace game
