#pragma once

#include <cstdint>
#include <optional>

#include "engine/render/Material.h"
#include "game/content/PieceScenery.h"
#include "game/content/SceneryGenerator.h"

namespace engine {
template <class C>
class FieldBuilder;
}

namespace game {

// The cliffs that close a piece: walls of boulders along both sides with pines on top, one
// tall obstacle box per side, and with "farWall" a wall across the far end as well (the last
// piece of a level). The same seed gives the same cliffs. Content fields: "seed", "from" and
// "to" (the z range of the side walls; "to" below 0 is the piece's end), "inner" (metres from
// the centre line to the walls' face; a second generator with a smaller one over part of the
// piece narrows it to a pass), "farWall", "rock",
// "rockDark" (materials), "trunk", "needles", "needlesLight" (the pines' materials).
class CliffGenerator : public engine::ComponentOf<CliffGenerator, SceneryGenerator> {
public:
    CliffGenerator();

    std::uint32_t seed = 1;
    float from = 0.0f;
    float to = -1.0f;
    float inner = kCliffInner;
    bool farWall = false;
    engine::Material rock;
    engine::Material rockDark;
    PineLook pines;

    std::optional<GeneratorFault> Fault() const override;
    void Generate(PieceScenery& scenery) const override;
    static void DeclareFields(engine::FieldBuilder<CliffGenerator>& fields);
};

}  // namespace game
