#include "game/ads/AdUnits.h"

#include <nlohmann/json.hpp>
#include <utility>
#include <vector>

#include "engine/ads/LocalAdsClient.h"
#include "engine/core/ContentError.h"
#include "engine/core/ContentLoader.h"

namespace game {
namespace {

std::vector<std::pair<const char*, std::string AdUnits::*>> Keys() {
    return {{"bannerAdUnit", &AdUnits::bannerAdUnit},
            {"interstitialWinAdUnit", &AdUnits::interstitialWinAdUnit},
            {"interstitialLoseAdUnit", &AdUnits::interstitialLoseAdUnit},
            {"rewardedThunderAdUnit", &AdUnits::rewardedThunderAdUnit},
            {"rewardedLightningAdUnit", &AdUnits::rewardedLightningAdUnit},
            {"rewardedRevivalAdUnit", &AdUnits::rewardedRevivalAdUnit},
            {"localOutcome", &AdUnits::localOutcome}};
}

}  // namespace

std::string AdUnits::SettingOf(const std::string& unitId) const {
    for (const auto& [name, member] : Keys()) {
        if (member != &AdUnits::localOutcome && this->*member == unitId) return name;
    }
    return unitId;
}

AdUnits AdUnits::Load(const std::filesystem::path& file) {
    const nlohmann::json document = engine::ContentLoader::ReadJson(file);
    const auto fail = [&file](const std::string& path, const std::string& problem) {
        throw engine::ContentError(file.string(), path, problem);
    };
    if (!document.is_object()) fail("", "expected an object");
    AdUnits units;
    const auto keys = Keys();
    for (const auto& [key, value] : document.items()) {
        bool known = false;
        for (const auto& [name, member] : keys) known = known || key == name;
        if (!known) fail("/" + key, "unknown setting \"" + key + "\"");
    }
    for (const auto& [name, member] : keys) {
        const std::string path = std::string("/") + name;
        if (!document.contains(name)) fail(path, "missing");
        const nlohmann::json& value = document[name];
        if (!value.is_string() || value.get<std::string>().empty()) fail(path, "expected a non-empty string");
        units.*member = value.get<std::string>();
    }
    if (!engine::LocalAdsClient::ParseOutcome(units.localOutcome)) {
        fail("/localOutcome",
             "expected \"player\", \"rewardThenClose\", \"closeEarly\", \"failToLoad\" or \"failToShow\"");
    }
    return units;
}

}  // namespace game
