#include "game/content/PineGenerator.h"

#include "game/content/SceneryLooks.h"
#include "game/data/JsonRecord.h"

namespace engine {
template <>
struct FieldCodec<game::PinePlacement> {
    static void Load(game::PinePlacement& p, const Json& json, LoadContext& context,
                     const std::string& path) {
        game::LoadRecord(json, context, path,
                         {{"position", game::Into(p.position, context)},
                          {"height", game::Into(p.height, context)},
                          {"obstacle", game::Into(p.obstacle, context)}});
    }
    static Json Dump(const game::PinePlacement& p) {
        return {
            {"position", FieldCodec<Vec3>::Dump(p.position)}, {"height", p.height}, {"obstacle", p.obstacle}};
    }
};
}  // namespace engine

namespace game {

PineGenerator::PineGenerator() : look(DefaultPineLook()) {}

std::optional<GeneratorFault> PineGenerator::Fault() const {
    for (std::size_t i = 0; i < pines.size(); ++i) {
        if (pines[i].height <= 0.0f)
            return GeneratorFault{"pines/" + std::to_string(i) + "/height", "a pine's height is above 0"};
    }
    return std::nullopt;
}

void PineGenerator::Generate(PieceScenery& scenery) const {
    engine::Random dice(seed);
    for (const PinePlacement& p : pines) scenery.Pine(dice, look, p.position, p.height, p.obstacle);
}

void PineGenerator::DeclareFields(engine::FieldBuilder<PineGenerator>& fields) {
    fields.Add("seed", &PineGenerator::seed).Add("pines", &PineGenerator::pines);
    AddPineLookFields(fields, &PineGenerator::look);
}

}  // namespace game
