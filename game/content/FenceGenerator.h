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

// A straight fence from one foot to the other, metres in the piece's space.
struct FenceLine {
    engine::Vec3 from{0.0f};
    engine::Vec3 to{0.0f, 0.0f, 1.0f};
};

// Wooden fences: a post every two metres or less, two rails, and one obstacle box along each.
// Content fields: "fences" ([{"from", "to"}]), "posts", "rails" (materials).
class FenceGenerator : public engine::ComponentOf<FenceGenerator, SceneryGenerator> {
public:
    FenceGenerator();

    std::vector<FenceLine> fences;
    engine::Material posts;
    engine::Material rails;

    std::optional<GeneratorFault> Fault() const override;
    void Generate(PieceScenery& scenery) const override;
    static void DeclareFields(engine::FieldBuilder<FenceGenerator>& fields);
};

}  // namespace game
