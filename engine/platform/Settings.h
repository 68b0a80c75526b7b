#pragma once

#include <filesystem>
#include <map>
#include <string>

namespace engine {

// How the local advertising client simulates one advertisement unit.
struct AdUnitSettings {
    std::string rewardType = "Reward";  // a rewarded unit's reward type
    double rewardAmount = 1.0;          // and amount
    float loadSeconds = 0.5f;           // load latency in real seconds, >= 0
    float fillRate = 1.0f;              // chance in [0, 1] that a load fills
    float watchSeconds = 3.0f;          // a rewarded ad pays out after this long on screen
};

// The values the game calls settings: link hosts and ids, advertisement units, the library
// name of the save format. They live in settings.json in the XDG config folder (never with
// the saves); every value missing from the file keeps its built-in default.
//   {"links": {"microblogHost": "...", "shareTweetId": "...", "socialHost": "...",
//              "shareVideoLink": "...", "FBApId": "..."},
//    "ads": {"bannerAdUnit": "...", "interstitialWinAdUnit": "...", "interstitialLoseAdUnit": "...",
//            "rewardedThunderAdUnit": "...", "rewardedLightningAdUnit": "...",
//            "rewardedRevivalAdUnit": "...",
//            "units": {"<unit id>": {"rewardType": "...", "rewardAmount": 3, "loadSeconds": 0.5,
//                                    "fillRate": 1, "watchSeconds": 3}}},
//    "save": {"libraryName": "..."}}
class Settings {
public:
    // Links.
    std::string microblogHost;
    std::string shareTweetId;
    std::string socialHost;
    std::string shareVideoLink;
    std::string FBApId;
    // Advertisement units, one per placement.
    std::string bannerAdUnit;
    std::string interstitialWinAdUnit;
    std::string interstitialLoseAdUnit;
    std::string rewardedThunderAdUnit;
    std::string rewardedLightningAdUnit;
    std::string rewardedRevivalAdUnit;
    std::map<std::string, AdUnitSettings> adUnits;
    // The library name in the save file's type records; defaults to the build setting.
    std::string saveLibraryName;

    // The built-in values.
    static Settings Defaults();
    // Defaults overlaid with the file; a missing file gives the defaults. A malformed file,
    // a value of the wrong type or an unknown key throws ContentError naming the file, the
    // JSON path and the problem.
    static Settings Load(const std::filesystem::path& file);
    static Settings Parse(const std::string& text, const std::string& fileName);

    // The settings of this run, loaded from File() on first use. Main thread.
    static const Settings& Current();
    // Replaces them (tests, tools).
    static void SetCurrent(Settings settings);

    // $XDG_CONFIG_HOME/kelm, or $HOME/.config/kelm; a relative XDG_CONFIG_HOME is ignored, as
    // the XDG rules say. Empty when neither gives a folder.
    static std::filesystem::path ConfigFolder();
    // ConfigFolder()/settings.json unless SetFile chose another.
    static std::filesystem::path File();
    static void SetFile(std::filesystem::path file);

    // The unit's simulation settings; defaults for a unit the file does not describe.
    const AdUnitSettings& Unit(const std::string& unitId) const;
};

}  // namespace engine
