#pragma once

#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "engine/core/SceneRegistry.h"

namespace engine {
class SceneObject;
}

namespace game {

// A step of C++ that a scene needs beyond its file, run on the scene's root objects once every
// object of the file exists and has been created, before any of them starts.
using SceneStep = std::function<void(engine::World&, const std::vector<engine::SceneObject*>& roots)>;
// Work of C++ that a scene's background load can do ahead beyond its file's: called on the main
// thread as the load starts, with the file as registered and its path, it returns more steps.
using ScenePrepare = std::function<std::vector<engine::PrepareStep>(
    engine::World&, const nlohmann::json& document, const std::string& file)>;

// The scene `name` made from assets/scenes/<name>.json: {"objects": [object, ...]} in the
// content loader's format (see docs/content.md), then `step` when given. The file is read and
// parsed here, at registration, so a malformed file stops the program before any scene runs;
// the objects are built, and their names checked, each time the scene loads. Errors are
// engine::ContentError naming the file, the JSON path and the problem; a failed load leaves no
// object of the file behind. A background load does ahead, off the main thread, what the build
// would otherwise do first (its progress goes up with each step): it reads and parses the file
// again, so that a scene edited since start-up comes up as it now stands (a file that no longer
// parses there falls back on the registered one), reads the clips the file names into the
// world's clip cache, and opens the font sizes of the texts of the file and of the templates it
// instantiates (see SceneAssets); then the steps of `prepare`, when given.
engine::SceneDefinition SceneFromFile(std::string name, SceneStep step = {}, ScenePrepare prepare = {});

}  // namespace game
