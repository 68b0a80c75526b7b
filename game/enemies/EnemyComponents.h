#pragma once

namespace game {

// Registers the enemies' component types (EnemyAI, CavalryAI, ThrowingAction, EnemyHealthBar)
// so that templates can name them. Call before loading the enemy templates.
void RegisterEnemyComponents();

}  // namespace game
