/*
 * Builds a JSON object from a PlayerData record, giving the levels as a list of their keys alone.
 */
#include "game/data/SaveReport.h"

#include <nlohmann/json.hpp>

namespace game {

nlohmann::json SaveReport(const PlayerData& data) {
    return {{"coins", data.coins},          {"lightning", data.lightning}, {"thunder", data.thunder},
            {"levels", data.levels.Keys()}, {"guided", data.guided},       {"win", data.win}};
}

}  // namespace game
