/*
 * Builds each fence from evenly spaced posts, two rails as long as the fence and one obstacle box,
 * with the rails and the box turned to the line's yaw. Fault refuses lines too short to have a
 * direction, which Generate relies on for that yaw.
 */
#include "game/content/FenceGenerator.h"

#include <cmath>

#include "engine/math/Rotation.h"
#include "game/content/SceneryLooks.h"
#include "game/data/JsonRecord.h"

namespace game {

template <>
struct RecordKeys<FenceLine> {
    static constexpr auto keys = std::make_tuple(Key("from", &FenceLine::from), Key("to", &FenceLine::to));
};

using engine::Vec3;

FenceGenerator::FenceGenerator()
    : posts(PartBuilder::Flat(palette::kPlankDark, "plankDark")),
      rails(PartBuilder::Flat(palette::kPlank, "plank")) {}

std::optional<GeneratorFault> FenceGenerator::Fault() const {
    for (std::size_t i = 0; i < fences.size(); ++i) {
        if (glm::length(fences[i].to - fences[i].from) < 0.01f) {
            return GeneratorFault{"fences/" + std::to_string(i), "a fence's ends lie apart"};
        }
    }
    return std::nullopt;
}

void FenceGenerator::Generate(PieceScenery& scenery) const {
    for (std::size_t f = 0; f < fences.size(); ++f) {
        const FenceLine& fence = fences[f];
        scenery.SetPlacement("fences/" + std::to_string(f));
        const Vec3 along = fence.to - fence.from;
        const float length = glm::length(along);
        const float yaw = engine::YawOf(along);
        // Counts spans, not posts, rounding up so that none is over 2 m: a 5 m fence gets 3 spans
        // of about 1.67 m and so 4 posts. At least one span keeps the division below from being by
        // zero.
        const int count = std::max(1, static_cast<int>(std::ceil(length / 2.0f)));
        for (int i = 0; i <= count; ++i) {
            const Vec3 p = fence.from + along * (static_cast<float>(i) / static_cast<float>(count));
            // Raised by half its 1.1 m height, so the post's foot is on the line.
            scenery.Batch(posts).Add(PartBuilder::Box(), p + Vec3{0.0f, 0.55f, 0.0f}, {0.18f, 1.1f, 0.18f},
                                     {0.0f, yaw + 45.0f, 0.0f});
        }
        const Vec3 middle = 0.5f * (fence.from + fence.to);
        for (float h : {0.45f, 0.85f}) {
            scenery.Batch(rails).Add(PartBuilder::Box(), middle + Vec3{0.0f, h, 0.0f}, {0.08f, 0.12f, length},
                                     {0.0f, yaw, 0.0f});
        }
        // Centred at half its height, the box reaches from the line up to 1.2 m.
        scenery.Obstacle(middle + Vec3{0.0f, 0.6f, 0.0f}, {0.3f, 1.2f, length}, yaw);
    }
}

void FenceGenerator::DeclareFields(engine::FieldBuilder<FenceGenerator>& fields) {
    fields.Add("fences", &FenceGenerator::fences)
        .Add("posts", &FenceGenerator::posts)
        .Add("rails", &FenceGenerator::rails);
}

}  // namespace game
