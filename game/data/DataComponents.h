#pragma once

namespace game {

// Registers the component types of game/data with the content loader ("PieceProperties").
// Call once at start-up, before content is loaded.
void RegisterDataComponents();

}  // namespace game
