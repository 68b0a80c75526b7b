#pragma once

#include <filesystem>
#include <map>
#include <string>

#include "engine/ads/AdUnitSettings.h"

namespace game {

// The six advertisement units of the game's account, one per placement, how the local
// stand-in client ends its full-screen ads ("localOutcome": "player", "rewardThenClose",
// "closeEarly", "failToLoad" or "failToShow"), and how it simulates each unit ("units", by the
// placement's name; every field optional, see engine::AdUnitSettings). A settings file,
// assets/settings/ads.json:
//   {"bannerAdUnit": "...", "interstitialWinAdUnit": "...", "interstitialLoseAdUnit": "...",
//    "rewardedThunderAdUnit": "...", "rewardedLightningAdUnit": "...",
//    "rewardedRevivalAdUnit": "...", "localOutcome": "rewardThenClose",
//    "units": {"rewardedThunderAdUnit": {"rewardType": "ThunderCharge", "rewardAmount": 1,
//                                        "loadSeconds": 0.5, "fillRate": 1, "watchSeconds": 3}}}
// Every key but "units" is required. The shop pays thunder charges for a reward type that
// contains "Thunder" and lightning charges otherwise, so the thunder unit's type must contain it
// and the lightning unit's must not. An unknown key, an empty unit, an unknown outcome, a value
// out of range or a reward type the shop would misread throws engine::ContentError naming the
// file and the JSON path.
struct AdUnits {
    std::string bannerAdUnit;
    std::string interstitialWinAdUnit;
    std::string interstitialLoseAdUnit;
    std::string rewardedThunderAdUnit;
    std::string rewardedLightningAdUnit;
    std::string rewardedRevivalAdUnit;
    std::string localOutcome;
    // The local clients' simulation of each unit, by unit id (not by placement name).
    std::map<std::string, engine::AdUnitSettings> simulated;

    // The setting's name for a unit identifier ("rewardedRevivalAdUnit"); the id itself when
    // it is none of the six.
    std::string SettingOf(const std::string& unitId) const;

    static AdUnits Load(const std::filesystem::path& file);
};

}  // namespace game
