#pragma once

namespace game {

// Registers the hero's component type ("PlayerController") with the content registry. Idempotent.
void RegisterPlayerComponents();

}  // namespace game
