/*
 * Publishes the far-attack tallies as a report section. The callback keeps this log's address and
 * reads the counters whenever it runs, not when it is registered.
 */
#include "game/enemies/FarAttackLog.h"

#include <nlohmann/json.hpp>

#include "engine/core/Report.h"
#include "engine/core/World.h"

namespace game {

FarAttackLog::FarAttackLog(engine::World& world) {
    world.GetService<engine::Report>().SetSection("farAttacks", [this] {
        return nlohmann::json{{"shots", shots_},    {"landed", landed_},         {"touchedHero", touched_},
                              {"thrown", thrown_},  {"turnedBack", turnedBack_}, {"returned", returned_},
                              {"charged", charged_}};
    });
}

}  // namespace game
