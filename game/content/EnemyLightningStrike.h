#pragma once

namespace game {

// Lets the hero's lightning strike enemies: an object the sweep found is struck when it carries
// an EnemyAI itself (a collider on a child of an enemy is not the enemy), and the bolt's end
// is the enemy's headPos, or its own position when it has none.
void InstallEnemyLightningStrike();

}  // namespace game
