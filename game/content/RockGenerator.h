#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/math/Vector.h"
#include "engine/render/Material.h"
#include "game/content/SceneryGenerator.h"

namespace engine {
template <class C>
class FieldBuilder;
}

namespace game {

// One boulder: where it stands (its foot, metres in the piece's space), its size in metres,
// its turn about y in degrees, and whether it is an obstacle.
struct RockPlacement {
    engine::Vec3 position{0.0f};
    engine::Vec3 size{1.0f};
    float yaw = 0.0f;
    bool obstacle = true;
};

// Boulders at their placements. Each takes one of a handful of shapes and one of two shades by
// the seed, so that the same seed gives the same rocks; an obstacle box of four fifths its size
// stands in it. Content fields: "seed", "rocks" ([{"position", "size", "yaw", "obstacle"}]),
// "rock", "rockDark" (materials).
class RockGenerator : public engine::ComponentOf<RockGenerator, SceneryGenerator> {
public:
    RockGenerator();

    std::uint32_t seed = 1;
    std::vector<RockPlacement> rocks;
    engine::Material rock;
    engine::Material rockDark;

    std::optional<GeneratorFault> Fault() const override;
    void Generate(PieceScenery& scenery) const override;
    static void DeclareFields(engine::FieldBuilder<RockGenerator>& fields);
};

}  // namespace game
