#pragma once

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

// A box of scenery (a step, a plank, a bank of earth): its centre and size in metres, its turn
// in Euler degrees; "count" copies, each "step" metres on from the one before (a row of planks).
struct BoxPlacement {
    engine::Vec3 position{0.0f};
    engine::Vec3 size{1.0f};
    engine::Vec3 rotation{0.0f};
    int count = 1;
    engine::Vec3 step{0.0f};
};

// Drawn boxes of one material: steps, planks, beams, banks, water. They are scenery only;
// what walks on them or bumps into them is the ground's and the obstacles' business. Content
// fields: "material", "boxes" ([{"position", "size", "rotation", "count", "step"}]).
class BoxGenerator : public engine::ComponentOf<BoxGenerator, SceneryGenerator> {
public:
    engine::Material material;
    std::vector<BoxPlacement> boxes;

    std::optional<GeneratorFault> Fault() const override;
    void Generate(PieceScenery& scenery) const override;
    static void DeclareFields(engine::FieldBuilder<BoxGenerator>& fields);
};

}  // namespace game
