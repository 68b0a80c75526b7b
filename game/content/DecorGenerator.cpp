/*
 * Scatters small plants by drawing random places and rejecting those near the path or inside a
 * gap. An accepted place draws its kind, then adds a few cones, a few small spheres or one
 * flattened sphere to the batch of the matching material. The draws come from one stream started
 * by the seed, so the same fields over the same ground give the same layout.
 */
#include "game/content/DecorGenerator.h"

#include <algorithm>
#include <cmath>

#include "game/content/SceneryLooks.h"

namespace game {

using engine::Vec3;
using P = PartBuilder;

DecorGenerator::DecorGenerator()
    : tufts(P::Flat(palette::kGrassDark, "tufts")),
      patches(P::Flat(palette::kGrassDark, "grassDark")),
      flowersYellow(P::Flat(palette::kFlowerYellow, "flowerYellow")),
      flowersWhite(P::Flat(palette::kFlowerWhite, "flowerWhite")) {}

void DecorGenerator::Generate(PieceScenery& scenery) const {
    engine::Random dice(seed);
    const float length = scenery.Length();
    // Clear of the path's edge by this much, metres.
    constexpr float kPathClear = 1.5f + 0.6f;
    // Both ends are exclusive: with a gap of 4 to 6, a place at exactly 4 is kept.
    const auto gap = [this](float z) {
        return std::any_of(gaps.begin(), gaps.end(),
                           [z](const engine::Vec2& g) { return z > g[0] && z < g[1]; });
    };
    // count is the number of tries, not of plants: a rejected place is not replaced, so wide gaps
    // leave the piece sparser.
    for (int i = 0; i < count; ++i) {
        const float z = dice.Range(0.5f, length - 0.5f);
        const float x = dice.Range(-kCliffInner + 0.5f, kCliffInner - 0.5f);
        if (std::fabs(x - scenery.PathX(z)) < kPathClear || gap(z)) continue;
        const Vec3 p{x, scenery.GroundY(z), z};
        const float kind = dice.Value();
        // One draw picks the kind by thresholds: below 0.55 a tuft, below 0.8 flowers, otherwise a
        // patch. A draw of 0.6 gives flowers, two yellow and two white.
        if (kind < 0.55f) {
            for (int k = 0; k < 3; ++k) {
                const Vec3 offset{dice.Range(-0.25f, 0.25f), 0.0f, dice.Range(-0.25f, 0.25f)};
                const float height = dice.Range(0.3f, 0.5f);
                const Vec3 lean{dice.Range(-15.0f, 15.0f), 0.0f, dice.Range(-15.0f, 15.0f)};
                scenery.Batch(tufts).Add(P::Cone(), p + offset + Vec3{0.0f, 0.15f, 0.0f},
                                         {0.16f, height, 0.16f}, lean);
            }
        } else if (kind < 0.8f) {
            for (int k = 0; k < 4; ++k) {
                const Vec3 offset{dice.Range(-0.4f, 0.4f), 0.1f, dice.Range(-0.4f, 0.4f)};
                scenery.Batch(k % 2 == 0 ? flowersYellow : flowersWhite)
                    .Add(P::Sphere(), p + offset, {0.13f, 0.1f, 0.13f});
            }
        } else {
            const Vec3 size{dice.Range(1.5f, 3.0f), 0.06f, dice.Range(1.2f, 2.5f)};
            scenery.Batch(patches).Add(P::Sphere(), p + Vec3{0.0f, 0.02f, 0.0f}, size,
                                       {0.0f, dice.Range(0.0f, 180.0f), 0.0f});
        }
    }
}

void DecorGenerator::DeclareFields(engine::FieldBuilder<DecorGenerator>& fields) {
    fields.Add("seed", &DecorGenerator::seed)
        .Add("count", &DecorGenerator::count)
        .Add("gaps", &DecorGenerator::gaps)
        .Add("tufts", &DecorGenerator::tufts)
        .Add("patches", &DecorGenerator::patches)
        .Add("flowersYellow", &DecorGenerator::flowersYellow)
        .Add("flowersWhite", &DecorGenerator::flowersWhite);
}

}  // namespace game
