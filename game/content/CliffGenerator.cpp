/*
 * Lines both sides of a piece with boulders, foot stones and pines, each side closed by one tall
 * obstacle box, and can wall off the far end too. All the randomness comes from one generator
 * seeded in Generate, so the order of the draws is part of the result: adding, dropping or moving
 * a draw changes everything placed after it.
 */
#include "game/content/CliffGenerator.h"

#include <algorithm>

#include "engine/core/Fields.h"
#include "engine/render/RenderCodecs.h"
#include "game/content/SceneryLooks.h"

namespace game {

using engine::Vec3;

CliffGenerator::CliffGenerator()
    : rock(RockMaterial()), rockDark(RockDarkMaterial()), pines(DefaultPineLook()) {}

std::optional<GeneratorFault> CliffGenerator::Fault() const {
    if (inner < 1.0f || inner > kCliffInner)
        return GeneratorFault{"inner", "the walls stand from 1 m to " +
                                           std::to_string(static_cast<int>(kCliffInner)) + " m out"};
    return std::nullopt;
}

void CliffGenerator::Generate(PieceScenery& scenery) const {
    engine::Random dice(seed);
    const float length = scenery.Length();
    // A negative "to" stands for the piece's length, so the default of -1 walls the whole piece.
    const float z0 = from, z1 = to < 0.0f ? length : to;
    for (float side : {-1.0f, 1.0f}) {
        for (float z = z0 + 0.8f; z < z1 + 0.5f; z += dice.Range(2.2f, 3.0f)) {
            // The loop runs up to half a metre past z1, so the ground is asked for no further than
            // the piece's end.
            const float y = scenery.GroundY(std::min(z, length));
            const Vec3 size{dice.Range(3.5f, 5.0f), dice.Range(4.5f, 7.0f), dice.Range(3.0f, 4.5f)};
            const float x = side * (inner + 1.9f + dice.Range(0.0f, 0.6f));
            const Vec3 euler{dice.Range(-8.0f, 8.0f), dice.Range(0.0f, 360.0f), dice.Range(-6.0f, 6.0f)};
            scenery.Boulder(dice, rock, {x, y + size.y * 0.3f, z}, size, euler);
            // Smaller stones at the wall's foot, here and there.
            if (dice.Value() < 0.6f) {
                const Vec3 foot{dice.Range(1.0f, 1.8f), dice.Range(0.8f, 1.4f), dice.Range(1.0f, 1.8f)};
                const float footZ = z + dice.Range(-0.8f, 0.8f);
                scenery.Boulder(dice, rockDark, {side * (inner + 0.4f), y + foot.y * 0.3f, footZ}, foot,
                                {0.0f, dice.Range(0.0f, 360.0f), 0.0f});
            }
        }
        for (float z = z0 + 1.5f; z < z1; z += dice.Range(3.0f, 4.5f)) {
            // Drawn in a statement of its own: the order in which a call's arguments are evaluated
            // is not fixed, and two draws in one call could swap between compilers.
            const float x = side * dice.Range(inner + 3.2f, inner + 4.8f);
            scenery.Pine(dice, pines, {x, scenery.GroundY(z) + 3.2f, z}, dice.Range(3.5f, 5.0f), false);
        }
        const float bottom = scenery.MinY() - 6.0f, top = scenery.MaxY() + 7.0f;
        // The box is 4 m wide around inner + 2, so its near face lies exactly at inner: with inner
        // 5 it spans 5 to 9 m out.
        scenery.Obstacle({side * (inner + 2.0f), 0.5f * (bottom + top), 0.5f * (z0 + z1)},
                         {4.0f, top - bottom, z1 - z0});
    }
    // The far wall draws last, so switching it on leaves the side walls as they were.
    if (!farWall) return;
    const float end = scenery.GroundY(length);
    // The extra 0.1 keeps a boulder due right at the edge when rounding carries x slightly past
    // it.
    for (float x = -0.5f * kPieceWidth; x <= 0.5f * kPieceWidth + 0.1f; x += 2.6f) {
        const Vec3 size{dice.Range(3.0f, 4.5f), dice.Range(5.0f, 7.5f), dice.Range(2.5f, 3.5f)};
        const Vec3 euler{dice.Range(-8.0f, 8.0f), dice.Range(0.0f, 360.0f), 0.0f};
        scenery.Boulder(dice, rock, {x, end + size.y * 0.3f, length - 0.6f}, size, euler);
        scenery.Pine(dice, pines, {x + 1.2f, end + 3.5f, length + 1.2f}, dice.Range(4.0f, 5.5f), false);
    }
    scenery.Obstacle({0.0f, end + 3.0f, length - 0.5f}, {kPieceWidth, 12.0f, 2.0f});
}

void CliffGenerator::DeclareFields(engine::FieldBuilder<CliffGenerator>& fields) {
    fields.Add("seed", &CliffGenerator::seed)
        .Add("from", &CliffGenerator::from)
        .Add("to", &CliffGenerator::to)
        .Add("inner", &CliffGenerator::inner)
        .Add("farWall", &CliffGenerator::farWall)
        .Add("rock", &CliffGenerator::rock)
        .Add("rockDark", &CliffGenerator::rockDark);
    AddPineLookFields(fields, &CliffGenerator::pines);
}

}  // namespace game
