/*
 * Turns a list of placed pines into scenery, with the placements, seed and look filled in through
 * the declared fields. Fault reports the first pine whose height is not above 0, and Generate
 * passes the pines on in list order.
 */
#include "game/content/PineGenerator.h"

#include "game/content/SceneryLooks.h"
#include "game/data/JsonRecord.h"

namespace game {

template <>
struct RecordKeys<PinePlacement> {
    static constexpr auto keys =
        std::make_tuple(Key("position", &PinePlacement::position), Key("height", &PinePlacement::height),
                        Key("obstacle", &PinePlacement::obstacle));
};

PineGenerator::PineGenerator() : look(DefaultPineLook()) {}

std::optional<GeneratorFault> PineGenerator::Fault() const {
    for (std::size_t i = 0; i < pines.size(); ++i) {
        if (pines[i].height <= 0.0f)
            return GeneratorFault{"pines/" + std::to_string(i) + "/height", "a pine's height is above 0"};
    }
    return std::nullopt;
}

void PineGenerator::Generate(PieceScenery& scenery) const {
    // One run of dice serves the whole list, so adding or removing a pine can change the cone
    // turns of those after it.
    engine::Random dice(seed);
    for (std::size_t i = 0; i < pines.size(); ++i) {
        const PinePlacement& p = pines[i];
        scenery.SetPlacement("pines/" + std::to_string(i));
        scenery.Pine(dice, look, p.position, p.height, p.obstacle);
    }
}

void PineGenerator::DeclareFields(engine::FieldBuilder<PineGenerator>& fields) {
    fields.Add("seed", &PineGenerator::seed).Add("pines", &PineGenerator::pines);
    AddPineLookFields(fields, &PineGenerator::look);
}

}  // namespace game
