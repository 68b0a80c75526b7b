#pragma once

namespace game {

// The JSON text of the hero's input action asset "PlayerInput": one map, six actions and their
// bindings. Its source is assets/input/PlayerInput.inputactions.json, which the build compiles
// into the program (kelm_embed_json), so that the controls never depend on a file at run time.
extern const char* const kPlayerInputAssetJson;

}  // namespace game
