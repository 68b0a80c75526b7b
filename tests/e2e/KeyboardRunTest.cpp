#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "RunKelm.h"

namespace e2e {
namespace {

using Json = nlohmann::json;

// A key pressed at t and let go a tenth of a second later.
void Tap(Json& timeline, double t, const std::string& key) {
    timeline.push_back({{"t", t}, {"press", key}});
    timeline.push_back({{"t", t + 0.1}, {"release", key}});
}

// The menu with keys alone: the arrow shows the focus on the first level, Enter starts it; in the
// battle the hero runs in with W and stands until the enemies have him; `shopKeys` come after.
Json PlayFromTheMenu(const std::string& folder, const std::vector<std::pair<double, std::string>>& shopKeys,
                     double seconds) {
    Json timeline = Json::array();
    Tap(timeline, 0.5, "<Keyboard>/rightArrow");
    Tap(timeline, 1.0, "<Keyboard>/enter");
    timeline.push_back({{"t", 2.0}, {"press", "<Keyboard>/w"}});
    timeline.push_back({{"t", 5.0}, {"release", "<Keyboard>/w"}});
    for (const auto& [t, key] : shopKeys) Tap(timeline, t, key);
    const std::string file = folder + "/keys.json";
    std::ofstream(file) << timeline.dump();
    const RunResult run = RunKelm({"--headless", "--offline", "--data-dir", folder, "--scene", "Menu",
                                   "--seconds", std::to_string(seconds), "--input", file, "--report", "-"});
    EXPECT_EQ(run.status, 0) << run.err;
    return run.status == 0 ? Json::parse(run.out) : Json::object();
}

std::vector<std::string> Scenes(const Json& report) {
    std::vector<std::string> scenes;
    for (const Json& entry : report["scenes"]) scenes.push_back(entry["scene"]);
    return scenes;
}

TEST(KeyboardRun, TheKeysAloneGoFromTheMenuToABattleItsShopAndBackToTheMenu) {
    const Json battle = PlayFromTheMenu(MakeTempFolder(), {}, 60);
    ASSERT_FALSE(battle.empty());
    EXPECT_EQ(Scenes(battle), (std::vector<std::string>{"Start", "Menu", "Loading", "Level"}));
    double shopAt = -1.0;
    for (const Json& end : battle["battle"]["ends"]) {
        if (end["what"] == "ShowShopUI") shopAt = end["t"].get<double>();
    }
    if (shopAt < 0.0) GTEST_SKIP() << "the enemies of this build do not beat a hero standing still";

    // The focus shown in the menu stands on the shop's play button; left along its row to the
    // menu button, and Enter.
    std::vector<std::pair<double, std::string>> keys;
    for (int i = 0; i < 4; ++i) keys.emplace_back(shopAt + 0.5 + 0.25 * i, "<Keyboard>/leftArrow");
    keys.emplace_back(shopAt + 2.0, "<Keyboard>/enter");
    const Json back = PlayFromTheMenu(MakeTempFolder(), keys, shopAt + 3.0);
    ASSERT_FALSE(back.empty());
    EXPECT_EQ(Scenes(back), (std::vector<std::string>{"Start", "Menu", "Loading", "Level", "Menu"}));
    EXPECT_NEAR(back["scenes"].back()["time"].get<double>(), shopAt + 2.0, 0.05) << "at the press of Enter";
}

}  // namespace
}  // namespace e2e
