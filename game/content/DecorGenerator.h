#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/Vector.h"
#include "engine/render/Material.h"
#include "game/content/SceneryGenerator.h"

namespace engine {
template <class C>
class FieldBuilder;
}

namespace game {

// Grass tufts, flowers and darker patches of grass scattered by the seed over the piece's
// ground, kept off the path, out of the cliffs and out of the given z ranges. Content fields:
// "seed", "count" (places tried), "gaps" ([[z0, z1], ...]), "tufts", "patches",
// "flowersYellow", "flowersWhite" (materials).
class DecorGenerator : public engine::ComponentOf<DecorGenerator, SceneryGenerator> {
public:
    DecorGenerator();

    std::uint32_t seed = 1;
    int count = 30;
    std::vector<engine::Vec2> gaps;
    engine::Material tufts;
    engine::Material patches;
    engine::Material flowersYellow;
    engine::Material flowersWhite;

    void Generate(PieceScenery& scenery) const override;
    static void DeclareFields(engine::FieldBuilder<DecorGenerator>& fields);
};

}  // namespace game
