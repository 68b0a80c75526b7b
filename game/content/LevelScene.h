#pragma once

namespace game {

// The battle scene, assets/scenes/Level.json: the battle controller (with the navigation
// surface and the music), the hero at the origin facing +z, the camera that follows it, the
// sun, the on-screen controls and the battle UI (HUD and panels), and the battle's sounds in the
// controller's clip fields. The controller builds the selected level around the hero when it starts.
inline constexpr const char* kLevelScene = "Level";

}  // namespace game
