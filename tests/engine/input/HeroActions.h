#pragma once

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "engine/input/InputActionAsset.h"

namespace kelm_test {

// The hero's action map as the game stores it: one map, "Move" and five buttons, 20 bindings.
inline std::string HeroActionsText() {
    std::ifstream in(KELM_SOURCE_DIR "/tests/engine/input/hero_actions.json");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

inline std::unique_ptr<engine::InputActionAsset> HeroActions() {
    return engine::InputActionAsset::FromJson(HeroActionsText(), "hero_actions.json");
}

}  // namespace kelm_test
