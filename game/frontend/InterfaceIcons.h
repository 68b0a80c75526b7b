#pragma once

namespace game {

// Adds the interface's vector icons and panel to the sprite library, for content to name:
// "IconHeart", "IconCoin", "IconLightning", "IconStorm", "IconPause", "IconReplay", "IconSlam" (a hammer
// striking the ground) and "IconThrow" (a hammer flying off) (white shapes with a black outline, so an
// image's colour tints the shape and keeps the outline dark; the coin's rim is a darker band inside) and
// "UiPanel" (a rounded panel, a grey fill inside a white border, so a tint gives a lighter border than the
// fill) and "UiButton" (a white fill inside a grey border: the tint itself, edged darker) , "UiButtonPrimary"
// (an amber button) and "UiButtonOff" (the grey of a button that takes no click). Idempotent.
void AddInterfaceIcons();

}  // namespace game
