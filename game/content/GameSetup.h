#pragma once

#include <filesystem>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/ContentError.h"

namespace engine {
class World;
}

namespace game {

// What the program tells the game about this run.
struct Setup {
    bool headless = false;
    std::optional<bool> online;  // --online / --offline; unset: ask the device
};

// Registers the game's component types and scenes and loads the shared content.
void RegisterGame(engine::World& world, const Setup& setup);

// Registers what the game's content may name and code makes: every component type (those whose
// fields clips animate before the animation module), template step and generated sprite. The
// content checker calls it too, so whatever content can name belongs here. Safe to call more
// than once.
void RegisterContentTypes();

// Loads every template file into world.Templates(): each *.json file under folder, sub-folders
// included, in the order of their paths relative to folder ("effects.json" before
// "enemies/grunt.json" before "hero.json"), except that a file waits for the files whose
// templates it copies (TemplateLoadOrder). Each is {"templates": [...]}; a template may copy one
// of any other file. Two files defining one template name is an error, and so is
// a template reference that names no template once every file is in. Other files are skipped.
// Equal meshes of all the templates are made one (MeshSharing), so the renderer batches them.
// Returns the files in the order they were loaded. Throws engine::ContentError naming the file,
// the JSON path and the problem (or the folder, when it is missing).
std::vector<std::filesystem::path> LoadTemplateFiles(engine::World& world,
                                                     const std::filesystem::path& folder);

// The order in which to load template documents, given in the order of their paths: that order,
// except that a document comes after the documents that define the templates it copies (its
// objects' "template" keys, at any depth). Documents in a cycle keep their order; the first copy
// that finds no template then fails, naming it.
std::vector<std::size_t> TemplateLoadOrder(const std::vector<const nlohmann::json*>& documents);

// Reads the tags content may use ({"tags": [...]}, the file the content checker reads too) and
// refuses any other tag on an object loaded from then on.
void UseTagList(engine::World& world, const std::filesystem::path& file);

// Reads the sound recipes (every *.json file under folder, in path order) and lets the world's
// clips be only the sounds they make, so a clip named in content without a recipe is an error
// at load even where an old file of it lies among the built sounds. Throws engine::ContentError
// for a malformed recipe (an unknown key, a negative length) or a name made twice.
void UseSoundRecipes(engine::World& world, const std::filesystem::path& folder);

// The scenes the code opens by name, the first scene first: each needs its file
// scenes/<name>.json. The game registers every scene file there is, these and any other.
std::vector<std::string> ScenesOpenedByName();

// The fault of a scene the code opens by name whose file is missing (the game and the content
// checker say it alike).
engine::ContentError MissingSceneFault(const std::string& scene);

// The names of the scene files in folder (each <name>.json), in name order.
std::vector<std::string> SceneFileNames(const std::filesystem::path& folder);

// The scene every run starts in. It is never loaded by name from the game itself.
const char* FirstScene();

// Selects a level for the next battle, as the level menu would (for --level).
void SelectLevel(engine::World& world, int level);

// Selects the level a launch would start: the highest unlocked one when the launch goes to the
// battle, the first otherwise (for --scene Level without --level). Needs the first scene loaded.
void SelectLaunchLevel(engine::World& world);

}  // namespace game
