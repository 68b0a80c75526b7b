#pragma once

namespace engine {

// Registers NavSurface and NavAgent with the ComponentRegistry under those names, so content
// can use them. Safe to call again.
void RegisterNavComponents();

}  // namespace engine
