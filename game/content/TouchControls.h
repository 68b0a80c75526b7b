#pragma once

namespace game {

// The sprite of the on-screen buttons: a white circle that each button tints.
inline constexpr const char* kTouchButtonSprite = "TouchButton";

// Makes the sprites the touch controls (assets/templates/controls.json) name. The controls
// themselves are content: a floating stick in the left half of the screen and, at the bottom
// right, a held attack button and the slam, throw and two lightning buttons, each acting as a
// control of the hero's input map. Safe to call more than once.
void AddTouchControlSprites();

}  // namespace game
