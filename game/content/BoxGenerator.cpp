/*
 * Draws each box placement as a row of copies in the batch of one material, and hands every copy's
 * pose to the scenery's Solid as well. Fault refuses sizes and counts that make no box, naming the
 * entry by the same "boxes/<index>" path that Generate sets as the placement. The key table ties
 * the JSON names of a placement to its members.
 */
#include "game/content/BoxGenerator.h"

#include "game/content/SceneryLooks.h"
#include "game/data/JsonRecord.h"

namespace game {

template <>
struct RecordKeys<BoxPlacement> {
    static constexpr auto keys =
        std::make_tuple(Key("position", &BoxPlacement::position), Key("size", &BoxPlacement::size),
                        Key("rotation", &BoxPlacement::rotation), Key("count", &BoxPlacement::count),
                        Key("step", &BoxPlacement::step));
};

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
    for (std::size_t n = 0; n < boxes.size(); ++n) {
        const BoxPlacement& b = boxes[n];
        scenery.SetPlacement("boxes/" + std::to_string(n));
        for (int i = 0; i < b.count; ++i) {
            // Copy i stands i steps from the first, so a count of 3 with a step of 2 along z from
            // the origin gives z = 0, 2 and 4.
            const engine::Vec3 at = b.position + b.step * static_cast<float>(i);
            batch.Add(PartBuilder::Box(), at, b.size, b.rotation);
            scenery.Solid(PartBuilder::PoseMatrix(at, b.rotation, b.size));
        }
    }
}

void BoxGenerator::DeclareFields(engine::FieldBuilder<BoxGenerator>& fields) {
    fields.Add("material", &BoxGenerator::material).Add("boxes", &BoxGenerator::boxes);
}

}  // namespace game
