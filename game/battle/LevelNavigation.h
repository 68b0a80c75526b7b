#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "engine/core/SceneLoad.h"

namespace engine {
class World;
}

namespace game {

// The battle's navigation mesh baked while the loading screen shows, not in the battle's first
// frame: the step a background load of the battle scene adds. It takes the selected level's
// piece templates as PrintLevel will place them and the navigation surface of the controller in
// the scene file (scene, read from file), gathers their colliders now, on the main thread, and
// bakes off it into the navigation's cache, where the controller's bake at the start finds the
// mesh. No step when no level is selected, the file has no such surface, or a piece has a
// collider that cannot be gathered ahead; the start then bakes as before, and it always bakes
// itself when what it gathers differs in any way from what was baked ahead.
std::vector<engine::PrepareStep> PrepareLevelNavigation(engine::World& world, const nlohmann::json& scene,
                                                        const std::string& file);

}  // namespace game
