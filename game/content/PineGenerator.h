#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/math/Vector.h"
#include "game/content/PieceScenery.h"
#include "game/content/SceneryGenerator.h"

namespace engine {
template <class C>
class FieldBuilder;
}

namespace game {

// One pine: its foot (metres in the piece's space), its height in metres, and whether its
// trunk is an obstacle.
struct PinePlacement {
    engine::Vec3 position{0.0f};
    float height = 4.0f;
    bool obstacle = true;
};

// Pines at their placements: a trunk and three stacked cones, each cone turned a little by the
// seed. Content fields: "seed", "pines" ([{"position", "height", "obstacle"}]), "trunk",
// "needles", "needlesLight" (materials).
class PineGenerator : public engine::ComponentOf<PineGenerator, SceneryGenerator> {
public:
    PineGenerator();

    std::uint32_t seed = 1;
    std::vector<PinePlacement> pines;
    PineLook look;

    std::optional<GeneratorFault> Fault() const override;
    void Generate(PieceScenery& scenery) const override;
    static void DeclareFields(engine::FieldBuilder<PineGenerator>& fields);
};

}  // namespace game
