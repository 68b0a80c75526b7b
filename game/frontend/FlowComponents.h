#pragma once

namespace game {

// Registers the scene flow's and the menus' component types: the loaders, the presentation,
// the level menu, the tutorial, the more-games list and their rows; and their sprites.
void RegisterFlowComponents();

}  // namespace game
