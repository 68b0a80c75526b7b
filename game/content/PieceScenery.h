#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Random.h"
#include "engine/math/Vector.h"
#include "engine/physics/TriangleMesh.h"
#include "engine/render/Material.h"
#include "game/content/PartBuilder.h"

namespace engine {
class SceneObject;
}

namespace game {

// Width of every environment piece across x, metres, centred on x = 0; cliffs close both sides.
inline constexpr float kPieceWidth = 16.0f;
// The cliffs' walls stand this far from the centre line, metres.
inline constexpr float kCliffInner = 7.0f;

// The walkable corridor along a piece's path, which no solid scenery may enter: halfWidth metres
// either side of the path's centre line (PieceScenery::PathX), from z0 to z1, and from
// kCorridorFloor to kCorridorTop above the ground. A halfWidth of 0 is no corridor.
struct PathCorridor {
    float halfWidth = 0.0f;
    float z0 = 0.0f;
    float z1 = 0.0f;
};
// Metres above the ground: lower things are stepped over (the bridge's planks, a stair's edge);
// higher ones pass over the hero's head with his hammer raised.
inline constexpr float kCorridorFloor = 0.3f;
inline constexpr float kCorridorTop = 2.6f;

// The look of a pine: its trunk and the two shades of its tiers.
struct PineLook {
    engine::Material trunk;
    engine::Material needles;
    engine::Material needlesLight;
};

// The scenery of one environment piece while its generators run: the ground's height along
// the piece, the walkable triangles, the drawn scenery merged by material (one draw call per
// material) and the obstacle boxes. Finish adds it all to the piece's root.
class PieceScenery {
public:
    // profile: the ground's (z, y) corners, z rising, straight between them; empty is flat at 0.
    PieceScenery(engine::SceneObject& root, float length, std::vector<engine::Vec2> profile, float pathBend);

    float Length() const { return length_; }
    float GroundY(float z) const;
    float MinY() const;
    float MaxY() const;
    const std::vector<engine::Vec2>& Profile() const { return profile_; }
    // The centre of the dirt path at z: a gentle bend that is straight where pieces meet.
    float PathX(float z) const;

    void SetCorridor(const PathCorridor& corridor) { corridor_ = corridor; }
    const PathCorridor& Corridor() const { return corridor_; }
    // True when point (the root's space) lies inside the corridor.
    bool InCorridor(const engine::Vec3& point) const;
    // Where the solids added from now on come from, for the error that names a breach: the
    // generator's JSON path, then its placement within it ("rocks/3").
    void SetSource(std::string jsonPath) { source_ = std::move(jsonPath); }
    void SetPlacement(const std::string& field) { placement_ = field; }
    // Solid scenery: the unit cube centred on the origin carried by box (the root's space).
    // Obstacles, boulders, pines and boxes are solid by themselves; call it for anything else.
    void Solid(const engine::Mat4& box);
    // The JSON path of the first solid found in the corridor and what is wrong; empty when clear.
    const std::pair<std::string, std::string>& CorridorBreach() const { return breach_; }

    // Walkable triangles in the root's space, clockwise seen from above.
    engine::TriangleMesh& Walkable() { return walk_; }
    // The batch of drawn scenery of one material.
    PartBuilder::Batch& Batch(const engine::Material& material);
    // An obstacle box on the Obstacle layer, turned by yaw degrees about y; solid.
    void Obstacle(const engine::Vec3& center, const engine::Vec3& size, float yaw = 0.0f);

    // A boulder of one of a handful of shapes, chosen by dice, scaled by size, its centre at
    // position.
    void Boulder(engine::Random& dice, const engine::Material& material, const engine::Vec3& position,
                 const engine::Vec3& size, const engine::Vec3& euler);
    // A pine of about height metres standing at foot: a trunk and three stacked cones, their
    // turns by dice; an obstacle box round the trunk when obstacle is set.
    void Pine(engine::Random& dice, const PineLook& look, const engine::Vec3& foot, float height,
              bool obstacle);

    // Adds the walkable ground, the merged batches and the obstacles to the root.
    void Finish();

private:
    engine::SceneObject& root_;
    float length_;
    std::vector<engine::Vec2> profile_;
    float pathBend_;
    engine::TriangleMesh walk_;
    // By material, in the order first used, so child names stay stable.
    std::vector<std::pair<engine::Material, PartBuilder::Batch>> batches_;
    int obstacles_ = 0;
    PathCorridor corridor_;
    std::string source_;
    std::string placement_;
    std::pair<std::string, std::string> breach_;
};

// The template step that runs a piece's generators (ContentLoader::AddTemplateStep): nothing for a
// root without SceneryGenerator components. ContentError naming the file and the generator's
// field for a fault, or for generators on a root without PieceProperties, and naming the
// placement (or the child with a solid collider) that stands in the path's corridor.
void BuildPieceScenery(engine::SceneObject& root, const std::string& fileName, const std::string& jsonPath);

}  // namespace game
