#include "game/content/BoxGenerator.h"

#include "game/content/SceneryLooks.h"
#include "game/data/JsonRecord.h"

namespace engine {
template <>
struct FieldCodec<game::BoxPlacement> {
    static void Load(game::BoxPlacement& b, const Json& json, LoadContext& context, const std::string& path) {
        game::LoadRecord(json, context, path,
                         {{"position", game::Into(b.position, context)},
                          {"size", game::Into(b.size, context)},
                          {"rotation", game::Into(b.rotation, context)},
                          {"count", game::Into(b.count, context)},
                          {"step", game::Into(b.step, context)}});
    }
    static Json Dump(const game::BoxPlacement& b) {
        return {{"position", FieldCodec<Vec3>::Dump(b.position)},
                {"size", FieldCodec<Vec3>::Dump(b.size)},
                {"rotation", FieldCodec<Vec3>::Dump(b.rotation)},
                {"count", b.count},
                {"step", FieldCodec<Vec3>::Dump(b.step)}};
    }
};
}  // namespace engine

namespace game {

std::optional<GeneratorFault> BoxGenerator::Fault() const {
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        const BoxPlacement& b = boxes[i];
        const std::string at = "boxes/" + std::to_string(i);
        if (b.size.x <= 0.0f || b.size.y <= 0.0f || b.size.z <= 0.0f) {
            return GeneratorFault{at + "/size", "a box's size is above 0 on every axis"};
        }
        if (b.count < 1) return GeneratorFault{at + "/count", "a row has one box or more"};
    }
    return std::nullopt;
}

void BoxGenerator::Generate(PieceScenery& scenery) const {
    PartBuilder::Batch& batch = scenery.Batch(material);
    for (const BoxPlacement& b : boxes) {
        for (int i = 0; i < b.count; ++i)
            batch.Add(PartBuilder::Box(), b.position + b.step * static_cast<float>(i), b.size, b.rotation);
    }
}

void BoxGenerator::DeclareFields(engine::FieldBuilder<BoxGenerator>& fields) {
    fields.Add("material", &BoxGenerator::material).Add("boxes", &BoxGenerator::boxes);
}

}  // namespace game
