#pragma once

namespace game {

// Registers the battle's and the hero's component types ("GameControl", "PlayerController")
// with the content registry. Idempotent.
void RegisterBattleComponents();

}  // namespace game
