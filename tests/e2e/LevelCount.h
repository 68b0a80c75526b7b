#pragma once

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

// The shipped catalogue's level count, for tests whose runs reach its end; the target defines
// KELM_ASSETS_DIR.
namespace e2e {

inline int LevelCount() {
    std::ifstream in(std::string(KELM_ASSETS_DIR) + "/levels/catalogue.json");
    return static_cast<int>(nlohmann::json::parse(in).at("levelConfig").at("levels").size());
}

// The HUD's level text for level `level` (1-based): "Level 3/20".
inline std::string LevelText(int level) {
    return "Level " + std::to_string(level) + "/" + std::to_string(LevelCount());
}

}  // namespace e2e
