#pragma once

namespace engine {

// Registers Animator and ClipPlayer with the ComponentRegistry, so content files can name them.
// Call once at start-up, after the component types that clips animate are registered.
void RegisterAnimComponents();

}  // namespace engine
