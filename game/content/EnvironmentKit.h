#pragma once

namespace game {

// Registers the scenery generator components ("GroundGenerator", "CliffGenerator",
// "RockGenerator", "PineGenerator", "FenceGenerator", "BoxGenerator", "DecorGenerator") and the
// template step that runs them when a piece's template is loaded. Call once at start-up,
// before content is loaded.
void RegisterSceneryComponents();

// The pieces themselves are template files under assets/templates/pieces/. Each is laid along +z
// from its root: its ground runs from z = 0 to z = Length (PieceProperties on the root), starting
// at the root's height, so a piece placed at the end of the one before (and at its end height)
// continues its ground without a gap. Walkable surfaces are a MeshCollider on the Walkable layer
// (front faces up); rocks, trunks, cliffs, fences and rails are box colliders on the Obstacle
// layer. Spawn points are empty children listed in PieceProperties::points.

}  // namespace game
