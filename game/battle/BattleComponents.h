#pragma once

namespace game {

// Registers the battle's component type ("GameControl") with the content registry. Idempotent.
void RegisterBattleComponents();

}  // namespace game
