#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace game {

// Checks every content file under an asset folder and every reference between the files, as
// the game would meet them, and lists each breach as one line: "file: at /json/path: problem".
// Files are found by folder, and component types, fields, state hooks and operations by the
// game's registries, so new content and new behaviours need no change here:
// - every *.json file parses;
// - templates/: {"templates": [...]} files load as at start-up, in the order of their paths but
//   each after the files whose templates it copies (component types and their fields, sound clip names,
//   references by path, and the template steps: an environment piece's generators, whose solid scenery keeps
//   out of the path's walkable corridor); no template name is defined twice; every template named by a field
//   or a "template" key exists;
// - any other file with {"objects": [...]} loads as scene objects, with the same rules;
// - anim/: every *.controller.json (its states, hooks and clips) and every *.clip.json loads;
// - for every template with an Animator, each clip its controller plays names parts that
//   exist under the animator's object (transform tracks) and carry the animated component
//   (property tracks), and each animation event names an operation that one of that object's
//   behaviours declares;
// - a component field or state hook field named "operation" or "...Operation" names an
//   operation of the behaviours on its object (the object the animator is on, for hooks), in
//   templates and scenes alike; with `whole`, a component field named "scene" (a button's)
//   names a scene that has its file;
// - audio/: the sound recipes load (no unknown key, no negative length, no name made twice),
//   and every clip a component names is a sound they make;
// - scenes/: a file for each scene the game opens by name, whose "template" keys name
//   templates (not objects of another scene);
// - levels/: the level catalogue loads and passes its template checks (LevelCatalogue);
// - settings/physics.json loads; with settings/tags-and-layers.json, every tag and layer used
//   by an object, and every layer of the physics settings, is one it lists.
// A file that fails to load gives one line (loading stops at its first fault) and is left out
// of the checks that would only repeat it. The world must not exist yet: this makes its own.
// With `whole` (the default), the folder is a game's whole content and its files are all there
// too: the sound recipes under audio/, the settings read at start-up (physics, tags and layers,
// links) and a scene file for each scene the game opens by name. A
// part of the content (a test's fixture) is checked without that rule.
std::vector<std::string> CheckContent(const std::filesystem::path& assets, bool whole = true);

}  // namespace game
