#pragma once

namespace game {

// Registers the hero's component type ("PlayerController") and its throw state hook
// ("ThrowingActionSMB") with their registries. Idempotent.
void RegisterPlayerComponents();

}  // namespace game
