#pragma once

namespace engine {
class World;
}

namespace game {

// Loads every enemy template file (assets/templates/enemies/*.json, in name order) into
// world.Templates(). The enemies' component types must be registered first
// (RegisterEnemyComponents). A bad file stops the load with a ContentError naming it.
void LoadEnemyTemplates(engine::World& world);

}  // namespace game
