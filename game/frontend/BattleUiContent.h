#pragma once

namespace engine {
class SceneObject;
class World;
}  // namespace engine

namespace game {

// The battle UI's template file and the template in it.
inline constexpr const char* kBattleUiFile = "templates/ui/battle-ui.json";
inline constexpr const char* kBattleUiTemplate = "BattleUI";

// Places the battle UI (HUD and panels) in the scene being built, loading its template file
// first if no start-up pass has, and points the battle controller among the scene's roots at
// its hub. Returns the UI's root. Stands in the Level scene's build until scenes are content.
engine::SceneObject& AddBattleUi(engine::World& world);

}  // namespace game
