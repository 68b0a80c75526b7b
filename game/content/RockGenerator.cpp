/*
 * Checks placed rocks and builds each as a boulder, with an obstacle box where the placement asks
 * for one. Generate draws shade and shape from one run of dice, so the order of the list and of
 * the draws decides how each rock looks.
 */
#include "game/content/RockGenerator.h"

#include "game/content/SceneryLooks.h"
#include "game/data/JsonRecord.h"

namespace game {

template <>
struct RecordKeys<RockPlacement> {
    static constexpr auto keys =
        std::make_tuple(Key("position", &RockPlacement::position), Key("size", &RockPlacement::size),
                        Key("yaw", &RockPlacement::yaw), Key("obstacle", &RockPlacement::obstacle));
};

using engine::Vec3;

RockGenerator::RockGenerator() : rock(RockMaterial()), rockDark(RockDarkMaterial()) {}

std::optional<GeneratorFault> RockGenerator::Fault() const {
    for (std::size_t i = 0; i < rocks.size(); ++i) {
        const Vec3& s = rocks[i].size;
        if (s.x <= 0.0f || s.y <= 0.0f || s.z <= 0.0f) {
            return GeneratorFault{"rocks/" + std::to_string(i) + "/size",
                                  "a rock's size is above 0 on every axis"};
        }
    }
    return std::nullopt;
}

void RockGenerator::Generate(PieceScenery& scenery) const {
    engine::Random dice(seed);
    for (std::size_t i = 0; i < rocks.size(); ++i) {
        const RockPlacement& r = rocks[i];
        // Set before the solids are added, so a breach of the corridor by the third rock is
        // reported under "rocks/2".
        scenery.SetPlacement("rocks/" + std::to_string(i));
        // Drawn before Boulder uses the same dice: moving or dropping this draw would change the
        // rocks that existing seeds give.
        const bool dark = dice.Value() >= 0.5f;
        // The mesh's underside is flattened a little below its centre: lift it to stand on its foot.
        scenery.Boulder(dice, dark ? rockDark : rock, r.position + Vec3{0.0f, r.size.y * 0.3f, 0.0f}, r.size,
                        {0.0f, r.yaw, 0.0f});
        // For a rock 2 m high at y = 0 the box is centred at 0.7 and 1.6 high, so it spans -0.1 to
        // 1.5.
        if (r.obstacle)
            scenery.Obstacle(r.position + Vec3{0.0f, r.size.y * 0.35f, 0.0f}, r.size * 0.8f, r.yaw);
    }
}

void RockGenerator::DeclareFields(engine::FieldBuilder<RockGenerator>& fields) {
    fields.Add("seed", &RockGenerator::seed)
        .Add("rocks", &RockGenerator::rocks)
        .Add("rock", &RockGenerator::rock)
        .Add("rockDark", &RockGenerator::rockDark);
}

}  // namespace game
