#pragma once

#include <filesystem>
#include <string>

namespace game {

// The six advertisement units of the game's account, one per placement, and how the local
// stand-in client ends its full-screen ads ("localOutcome": "player", "rewardThenClose",
// "closeEarly", "failToLoad" or "failToShow"). A settings file, assets/settings/ads.json:
//   {"bannerAdUnit": "...", "interstitialWinAdUnit": "...", "interstitialLoseAdUnit": "...",
//    "rewardedThunderAdUnit": "...", "rewardedLightningAdUnit": "...",
//    "rewardedRevivalAdUnit": "...", "localOutcome": "rewardThenClose"}
// Every key is required; an unknown key, an empty unit or an unknown outcome throws
// engine::ContentError naming the file and the JSON path.
struct AdUnits {
    std::string bannerAdUnit;
    std::string interstitialWinAdUnit;
    std::string interstitialLoseAdUnit;
    std::string rewardedThunderAdUnit;
    std::string rewardedLightningAdUnit;
    std::string rewardedRevivalAdUnit;
    std::string localOutcome;

    // The setting's name for a unit identifier ("rewardedRevivalAdUnit"); the id itself when
    // it is none of the six.
    std::string SettingOf(const std::string& unitId) const;

    static AdUnits Load(const std::filesystem::path& file);
};

}  // namespace game
