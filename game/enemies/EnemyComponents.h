#pragma once

namespace game {

// Registers every component type the enemy templates name: the enemies' own (EnemyAI, CavalryAI,
// ThrowingAction, EnemyHealthBar) and the engine's physics, navigation, render and animation
// types. Call before loading the enemy templates.
void RegisterEnemyComponents();

}  // namespace game
