#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>

namespace app {

// A hash of a run's end state as the report tells it: the hero, every enemy in play, the save
// record and the cue log. Equal seeds and inputs give equal hashes in every build, so two runs
// compare by one line. Sixteen hexadecimal digits (64-bit FNV-1a over the sections' JSON text).
std::string ReplayHash(const nlohmann::json& report);

}  // namespace app
