#pragma once

namespace game {

// The first scene, assets/scenes/Start.json: the save, the state that lives for the whole run
// (the level catalogue and the chosen level) and the way on to the next scene.
inline constexpr const char* kStartScene = "Start";

}  // namespace game
