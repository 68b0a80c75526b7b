#pragma once

#include <nlohmann/json_fwd.hpp>

#include "game/data/PlayerData.h"

namespace game {

// The `save` section of the run report: {"coins", "lightning", "thunder", "levels" (the keys in
// insertion order), "guided", "win"}.
nlohmann::json SaveReport(const PlayerData& data);

}  // namespace game
