#pragma once

namespace engine {
class World;
}

namespace game {

inline constexpr const char* kStartScene = "Start";

// The first scene: the state that lives for the whole run (the level catalogue and the chosen
// level), the save data, and the way on to the next scene.
void BuildStartScene(engine::World& world);

}  // namespace game
