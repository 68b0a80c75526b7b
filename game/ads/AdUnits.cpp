/*
 * Load turns the settings file into an AdUnits in two passes: it checks the key names and copies
 * the required strings, then hands over to ReadSimulated. The order matters, because the simulated
 * settings are filed by unit id, and a placement name can be turned into an id only once the ids
 * are stored. One table of names and members drives the key check, the copying and the reverse
 * lookup in SettingOf. Problems go through a callback that throws, so the code after a check may
 * take the value as good.
 */
#include "game/ads/AdUnits.h"

#include <functional>
#include <nlohmann/json.hpp>
#include <utility>
#include <vector>

#include "engine/ads/LocalAdsClient.h"
#include "engine/core/ContentError.h"
#include "engine/core/ContentLoader.h"

namespace game {
namespace {

// Pairs each required string setting with its member. The outcome is in the table because it is
// read like the others, but it is no unit, so lookups by unit have to skip it. A row added here
// becomes a required key.
std::vector<std::pair<const char*, std::string AdUnits::*>> Keys() {
    return {{"bannerAdUnit", &AdUnits::bannerAdUnit},
            {"interstitialWinAdUnit", &AdUnits::interstitialWinAdUnit},
            {"interstitialLoseAdUnit", &AdUnits::interstitialLoseAdUnit},
            {"rewardedThunderAdUnit", &AdUnits::rewardedThunderAdUnit},
            {"rewardedLightningAdUnit", &AdUnits::rewardedLightningAdUnit},
            {"rewardedRevivalAdUnit", &AdUnits::rewardedRevivalAdUnit},
            {"localOutcome", &AdUnits::localOutcome}};
}

using Json = nlohmann::json;
using Fail = std::function<void(const std::string& path, const std::string& problem)>;

// Both bounds are inclusive: with a range of 0 to 1, a fill rate of 1 passes and 1.5 fails. The
// conversion at the end relies on fail not returning.
double Number(const Json& json, const std::string& path, double low, double high, const Fail& fail) {
    if (!json.is_number() || !(json.get<double>() >= low && json.get<double>() <= high)) {
        fail(path, "expected a number from " + Json(low).dump() + " to " + Json(high).dump());
    }
    return json.get<double>();
}

engine::AdUnitSettings UnitSettings(const Json& json, const std::string& path, const Fail& fail) {
    if (!json.is_object()) fail(path, "expected an object");
    // Starts from the defaults, so a key that is absent keeps its default value.
    engine::AdUnitSettings unit;
    for (const auto& [key, value] : json.items()) {
        const std::string at = path + "/" + key;
        if (key == "rewardType") {
            if (!value.is_string() || value.get<std::string>().empty())
                fail(at, "expected a non-empty string");
            unit.rewardType = value.get<std::string>();
        } else if (key == "rewardAmount") {
            unit.rewardAmount = Number(value, at, 0.0, 1e9, fail);
        } else if (key == "loadSeconds") {
            unit.loadSeconds = static_cast<float>(Number(value, at, 0.0, 600.0, fail));
        } else if (key == "fillRate") {
            unit.fillRate = static_cast<float>(Number(value, at, 0.0, 1.0, fail));
        } else if (key == "watchSeconds") {
            unit.watchSeconds = static_cast<float>(Number(value, at, 0.0, 600.0, fail));
        } else {
            fail(at, "unknown setting \"" + key + "\"");
        }
    }
    return unit;
}

// Reads "units" into units.simulated, by the ids of the placements it names.
void ReadSimulated(const Json& json, AdUnits& units, const Fail& fail) {
    if (!json.is_object()) fail("/units", "expected an object");
    for (const auto& [placement, value] : json.items()) {
        const std::string path = "/units/" + placement;
        const std::string* unitId = nullptr;
        for (const auto& [name, member] : Keys()) {
            // Skipping the outcome here makes "localOutcome" inside "units" an unknown placement.
            if (name == placement && member != &AdUnits::localOutcome) unitId = &(units.*member);
        }
        if (unitId == nullptr) {
            fail(path, "no placement \"" + placement + "\"");
            continue;
        }
        // Placements that share an id share one entry, and the later one replaces the earlier one
        // whole.
        units.simulated[*unitId] = UnitSettings(value, path, fail);
    }
    // A unit without an entry is judged by the default reward type, so leaving it out of "units"
    // does not escape the two checks below. The match is case-sensitive: "ThunderCharge" counts,
    // "thundercharge" does not.
    const auto thunder = [&](const std::string& unitId) {
        auto found = units.simulated.find(unitId);
        const std::string type =
            found == units.simulated.end() ? engine::AdUnitSettings{}.rewardType : found->second.rewardType;
        return type.find("Thunder") != std::string::npos;
    };
    // AdsManager::PayCharges picks the charge with the same substring test, so the two must change
    // together.
    if (!thunder(units.rewardedThunderAdUnit))
        fail("/units/rewardedThunderAdUnit/rewardType",
             "must contain \"Thunder\": the shop pays thunder for it");
    if (thunder(units.rewardedLightningAdUnit))
        fail("/units/rewardedLightningAdUnit/rewardType",
             "must not contain \"Thunder\": the shop would pay thunder");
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
    // Captures the file by reference, which is fine because the callback is used only during this
    // call.
    const Fail fail = [&file](const std::string& path, const std::string& problem) {
        throw engine::ContentError(file.string(), path, problem);
    };
    if (!document.is_object()) fail("", "expected an object");
    AdUnits units;
    const auto keys = Keys();
    // Unknown keys are looked for before missing ones, so a misspelt name is reported as itself
    // and not as the absence of the right one.
    for (const auto& [key, value] : document.items()) {
        bool known = key == "units";
        for (const auto& [name, member] : keys) known = known || key == name;
        if (!known) fail("/" + key, "unknown setting \"" + key + "\"");
    }
    for (const auto& [name, member] : keys) {
        const std::string path = std::string("/") + name;
        // This test must come before the lookup: indexing a const JSON object with an absent key
        // is undefined behaviour.
        if (!document.contains(name)) fail(path, "missing");
        const nlohmann::json& value = document[name];
        if (!value.is_string() || value.get<std::string>().empty()) fail(path, "expected a non-empty string");
        units.*member = value.get<std::string>();
    }
    if (!engine::LocalAdsClient::ParseOutcome(units.localOutcome)) {
        fail("/localOutcome",
             "expected \"player\", \"rewardThenClose\", \"closeEarly\", \"failToLoad\" or \"failToShow\"");
    }
    // Runs even without "units", on an empty object, so that the reward types are still checked.
    ReadSimulated(document.contains("units") ? document["units"] : Json::object(), units, fail);
    return units;
}

}  // namespace game
