#pragma once

namespace engine {
class World;
}

namespace game {

// Width of every environment piece across x, metres, centred on x = 0; cliffs close both sides.
inline constexpr float kPieceWidth = 16.0f;

// Adds the environment piece templates to world.Templates():
//   "Meadow" (16 m, flat), "MeadowRocks" (16 m, boulders in the middle), "PineGrove" (16 m, a
//   stand of pines in the middle), "RampUp" (14 m, rises 3 m), "RampDown" (14 m, falls 3 m),
//   "StairsUp" (12 m, rises 2 m), "StairsDown" (12 m, falls 2 m), "Bridge" (18 m, a wooden
//   bridge over a ravine), "Arena" (20 m, closed by cliffs at its far end).
// Every piece is laid along +z from its root: its ground runs from z = 0 to z = Length
// (PieceProperties on the root), starting at the root's height, so a piece placed at the end
// of the one before (and at its end height) continues its ground without a gap. Walkable
// surfaces are MeshColliders on the Walkable layer (front faces up); rocks, trunks, cliffs,
// fences and rails are box colliders on the Obstacle layer. Spawn points are empty children
// "Spawn0", "Spawn1", ... on the ground, listed in PieceProperties::points in rising z.
void BuildEnvironmentTemplates(engine::World& world);

}  // namespace game
