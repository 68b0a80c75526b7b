#pragma once

namespace engine {

// Registers BoxCollider, SphereCollider, CapsuleCollider, MeshCollider and CharacterMover with
// the ComponentRegistry under those names, so content can use them. Safe to call again.
void RegisterPhysicsComponents();

}  // namespace engine
