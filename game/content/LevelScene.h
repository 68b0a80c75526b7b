#pragma once

namespace engine {
class World;
}

namespace game {

inline constexpr const char* kLevelScene = "Level";

// The battle scene: the battle controller (with the navigation surface and the music), the
// hero at the origin facing +z, the camera that follows it, the sun, and the on-screen
// controls. The controller builds the selected level around the hero when it starts.
void BuildLevelScene(engine::World& world);

}  // namespace game
