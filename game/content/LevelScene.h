#pragma once

#include <vector>

namespace engine {
class SceneObject;
class World;
}  // namespace engine

namespace game {

// The battle scene, assets/scenes/Level.json: the battle controller (with the navigation
// surface and the music), the hero at the origin facing +z, the camera that follows it, the
// sun, the on-screen controls and the battle UI (HUD and panels). The controller builds the selected level
// around the hero when it starts.
inline constexpr const char* kLevelScene = "Level";

// The scene's step of C++, for what its file cannot say yet: hands the battle's synthesised
// sounds to the controller. Throws std::runtime_error when no root has a GameControl.
void FinishLevelScene(engine::World& world, const std::vector<engine::SceneObject*>& roots);

}  // namespace game
