#pragma once

#include <optional>
#include <vector>

#include "engine/math/Vector.h"
#include "engine/render/Material.h"
#include "game/content/PieceScenery.h"
#include "game/content/SceneryGenerator.h"

namespace engine {
template <class C>
class FieldBuilder;
}

namespace game {

// A stretch of ground: x from x[0] to x[1] and z from z[0] to z[1], metres; a hidden one is
// walkable only (the slope under stone steps).
struct GroundArea {
    engine::Vec2 x{0.0f};
    engine::Vec2 z{0.0f};
    bool visible = true;
};

// A flat walkable deck (a bridge) at height y: collision only, its planks are drawn apart.
struct GroundDeck {
    engine::Vec2 x{0.0f};
    engine::Vec2 z{0.0f};
    float y = 0.0f;
};

// The ground of a piece: walkable triangles on the Walkable layer over the profile, grass with
// a faint roughness off the path and at rest where pieces meet, and the dirt path along the
// centre. Content fields: "profile" ([[z, y], ...], z rising from 0 to the piece's Length;
// empty: flat at 0), "pathBend" (metres the path swings out; 0 is straight), "areas" ([{"x":
// [x0, x1], "z": [z0, z1], "visible": true}]; empty: the whole piece), "decks" ([{"x", "z", "y"}]),
// "pathGaps" ([[z0, z1], ...] with no path), "corridor" (the path's walkable corridor, metres
// either side of its centre line, which no solid scenery of the piece may enter; 0: none),
// "corridorZ" ([z0, z1] it runs along; [0, 0]: the whole piece), "grass", "path" (materials).
class GroundGenerator : public engine::ComponentOf<GroundGenerator, SceneryGenerator> {
public:
    GroundGenerator();

    std::vector<engine::Vec2> profile;
    float pathBend = 0.8f;
    std::vector<GroundArea> areas;
    std::vector<GroundDeck> decks;
    std::vector<engine::Vec2> pathGaps;
    float corridor = 2.0f;
    engine::Vec2 corridorZ{0.0f, 0.0f};
    engine::Material grass;
    engine::Material path;

    // The corridor of a piece of the given length.
    PathCorridor Corridor(float length) const;
    std::optional<GeneratorFault> Fault() const override;
    void Generate(PieceScenery& scenery) const override;
    static void DeclareFields(engine::FieldBuilder<GroundGenerator>& fields);
};

}  // namespace game
