#pragma once

#include <string>

namespace engine {

// How the local advertising client simulates one advertisement unit.
struct AdUnitSettings {
    std::string rewardType = "Reward";  // a rewarded unit's reward type
    double rewardAmount = 1.0;          // and amount, >= 0
    float loadSeconds = 0.5f;           // load latency in real seconds, >= 0
    float fillRate = 1.0f;              // chance in [0, 1] that a load fills
    float watchSeconds = 3.0f;          // a rewarded ad pays out after this long on screen
};

}  // namespace engine
