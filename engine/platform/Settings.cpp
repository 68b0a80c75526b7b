#include "engine/platform/Settings.h"

#include <cstdlib>
#include <memory>
#include <nlohmann/json.hpp>

#include "engine/core/ContentError.h"
#include "engine/platform/Files.h"

#ifndef KELM_SAVE_LIBRARY_NAME
#error "KELM_SAVE_LIBRARY_NAME must be set by the build"
#endif

namespace engine {
namespace {

using Json = nlohmann::json;

// A settings file is a few hundred bytes; anything near this is not one.
constexpr std::size_t kMaxSettingsBytes = 1 << 20;

std::unique_ptr<Settings>& CurrentSlot() {
    static std::unique_ptr<Settings> current;
    return current;
}

std::filesystem::path& FileOverride() {
    static std::filesystem::path file;
    return file;
}

class Reader {
public:
    explicit Reader(const std::string& file) : file_(file) {}

    [[noreturn]] void Fail(const std::string& path, const std::string& problem) const {
        throw ContentError(file_, path, problem);
    }
    const Json& Object(const Json& json, const std::string& path) const {
        if (!json.is_object()) Fail(path, "expected an object");
        return json;
    }
    void String(const Json& json, const std::string& path, std::string& out) const {
        if (!json.is_string()) Fail(path, "expected a string");
        out = json.get<std::string>();
    }
    double Number(const Json& json, const std::string& path, double low, double high) const {
        if (!json.is_number()) Fail(path, "expected a number");
        const double value = json.get<double>();
        if (!(value >= low && value <= high)) {
            Fail(path, "expected a number from " + Json(low).dump() + " to " + Json(high).dump());
        }
        return value;
    }
    // Reads the known keys of an object with the given readers; any other key is an error.
    template <class Readers>
    void Fields(const Json& json, const std::string& path, const Readers& readers) const {
        Object(json, path);
        for (const auto& [key, value] : json.items()) {
            auto found = readers.find(key);
            if (found == readers.end()) Fail(path + "/" + key, "unknown setting \"" + key + "\"");
            found->second(value, path + "/" + key);
        }
    }

private:
    const std::string& file_;
};

using FieldReaders = std::map<std::string, std::function<void(const Json&, const std::string&)>, std::less<>>;

}  // namespace

Settings Settings::Defaults() {
    Settings s;
    // Placeholder hosts; a real deployment puts its own in the settings file.
    s.microblogHost = "microblog.example";
    s.shareTweetId = "1000000000000000000";
    s.socialHost = "social.example";
    s.shareVideoLink = "https://social.example/kelm/videos/1000000000000000/";
    s.FBApId = "100000000000000";
    s.bannerAdUnit = "kelm-banner-top";
    s.interstitialWinAdUnit = "kelm-interstitial-win";
    s.interstitialLoseAdUnit = "kelm-interstitial-lose";
    s.rewardedThunderAdUnit = "kelm-rewarded-thunder";
    s.rewardedLightningAdUnit = "kelm-rewarded-lightning";
    s.rewardedRevivalAdUnit = "kelm-rewarded-revival";
    // The thunder unit's reward type must contain "Thunder" and the lightning unit's must not.
    s.adUnits[s.rewardedThunderAdUnit] = AdUnitSettings{"ThunderCharge", 1.0, 0.5f, 1.0f, 3.0f};
    s.adUnits[s.rewardedLightningAdUnit] = AdUnitSettings{"LightningCharge", 1.0, 0.5f, 1.0f, 3.0f};
    s.adUnits[s.rewardedRevivalAdUnit] = AdUnitSettings{"Revival", 1.0, 0.5f, 1.0f, 3.0f};
    s.saveLibraryName = KELM_SAVE_LIBRARY_NAME;
    return s;
}

Settings Settings::Load(const std::filesystem::path& file) {
    if (!Files::Exists(file)) return Defaults();
    std::string text;
    std::string error;
    if (!Files::ReadText(file, kMaxSettingsBytes, text, error)) throw ContentError(file.string(), "", error);
    return Parse(text, file.string());
}

Settings Settings::Parse(const std::string& text, const std::string& fileName) {
    Json document;
    try {
        document = Json::parse(text);
    } catch (const Json::parse_error& error) {
        throw ContentError(fileName, "", std::string("malformed JSON: ") + error.what());
    }
    Settings s = Defaults();
    const Reader read(fileName);
    auto text_ = [&read](std::string& out) {
        return [&read, &out](const Json& json, const std::string& path) { read.String(json, path, out); };
    };
    const FieldReaders links{{"microblogHost", text_(s.microblogHost)},
                             {"shareTweetId", text_(s.shareTweetId)},
                             {"socialHost", text_(s.socialHost)},
                             {"shareVideoLink", text_(s.shareVideoLink)},
                             {"FBApId", text_(s.FBApId)}};
    auto units = [&](const Json& json, const std::string& path) {
        read.Object(json, path);
        for (const auto& [unitId, unitJson] : json.items()) {
            AdUnitSettings unit;
            const FieldReaders unitFields{{"rewardType", text_(unit.rewardType)},
                                          {"rewardAmount",
                                           [&](const Json& j, const std::string& p) {
                                               unit.rewardAmount = read.Number(j, p, 0.0, 1e9);
                                           }},
                                          {"loadSeconds",
                                           [&](const Json& j, const std::string& p) {
                                               unit.loadSeconds = float(read.Number(j, p, 0.0, 600.0));
                                           }},
                                          {"fillRate",
                                           [&](const Json& j, const std::string& p) {
                                               unit.fillRate = float(read.Number(j, p, 0.0, 1.0));
                                           }},
                                          {"watchSeconds", [&](const Json& j, const std::string& p) {
                                               unit.watchSeconds = float(read.Number(j, p, 0.0, 600.0));
                                           }}};
            read.Fields(unitJson, path + "/" + unitId, unitFields);
            s.adUnits[unitId] = unit;
        }
    };
    const FieldReaders ads{{"bannerAdUnit", text_(s.bannerAdUnit)},
                           {"interstitialWinAdUnit", text_(s.interstitialWinAdUnit)},
                           {"interstitialLoseAdUnit", text_(s.interstitialLoseAdUnit)},
                           {"rewardedThunderAdUnit", text_(s.rewardedThunderAdUnit)},
                           {"rewardedLightningAdUnit", text_(s.rewardedLightningAdUnit)},
                           {"rewardedRevivalAdUnit", text_(s.rewardedRevivalAdUnit)},
                           {"units", units}};
    const FieldReaders save{{"libraryName", text_(s.saveLibraryName)}};
    const FieldReaders top{{"links", [&](const Json& j, const std::string& p) { read.Fields(j, p, links); }},
                           {"ads", [&](const Json& j, const std::string& p) { read.Fields(j, p, ads); }},
                           {"save", [&](const Json& j, const std::string& p) { read.Fields(j, p, save); }}};
    read.Fields(document, "", top);
    if (s.saveLibraryName.empty()) read.Fail("/save/libraryName", "must not be empty");
    return s;
}

const Settings& Settings::Current() {
    auto& slot = CurrentSlot();
    if (!slot) slot = std::make_unique<Settings>(Load(File()));
    return *slot;
}

void Settings::SetCurrent(Settings settings) {
    CurrentSlot() = std::make_unique<Settings>(std::move(settings));
}

std::filesystem::path Settings::ConfigFolder() {
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg != nullptr && xdg[0] == '/') {
        return std::filesystem::path(xdg) / "kelm";
    }
    if (const char* home = std::getenv("HOME"); home != nullptr && home[0] == '/') {
        return std::filesystem::path(home) / ".config" / "kelm";
    }
    return {};
}

std::filesystem::path Settings::File() {
    if (!FileOverride().empty()) return FileOverride();
    const std::filesystem::path folder = ConfigFolder();
    return folder.empty() ? std::filesystem::path() : folder / "settings.json";
}

void Settings::SetFile(std::filesystem::path file) {
    FileOverride() = std::move(file);
}

const AdUnitSettings& Settings::Unit(const std::string& unitId) const {
    static const AdUnitSettings kDefault;
    auto found = adUnits.find(unitId);
    return found == adUnits.end() ? kDefault : found->second;
}

}  // namespace engine
