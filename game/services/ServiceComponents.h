#pragma once

namespace game {

// Registers the component types of game/services with the content loader ("CrossScene",
// "Pooler"). Call once at start-up, before content is loaded.
void RegisterServiceComponents();

}  // namespace game
