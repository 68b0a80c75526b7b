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
    keys.reserve(5);
    for (int i = 0; i < 4; ++i) keys.emplace_back(shopAt + 0.5 + 0.25 * i, "<Keyboard>/leftArrow");
    keys.emplace_back(shopAt + 2.0, "<Keyboard>/enter");
    const Json back = PlayFromTheMenu(MakeTempFolder(), keys, shopAt + 3.0);
    ASSERT_FALSE(back.empty());
    EXPECT_EQ(Scenes(back), (std::vector<std::string>{"Start", "Menu", "Loading", "Level", "Menu"}));
    EXPECT_NEAR(back["scenes"].back()["time"].get<double>(), shopAt + 2.0, 0.05) << "at the press of Enter";
}

// The first level played for `seconds` with the network up: the hero runs in with W and stands
// until the enemies have him; `keys` and the events of `more` come on top.
Json PlayOnline(const std::vector<std::pair<double, std::string>>& keys, double seconds,
                const Json& more = Json::array()) {
    const std::string folder = MakeTempFolder();
    Json timeline = Json::array();
    timeline.push_back({{"t", 0.2}, {"press", "<Keyboard>/w"}});
    timeline.push_back({{"t", 4.0}, {"release", "<Keyboard>/w"}});
    for (const auto& [t, key] : keys) Tap(timeline, t, key);
    for (const Json& event : more) timeline.push_back(event);
    const std::string file = folder + "/keys.json";
    std::ofstream(file) << timeline.dump();
    const RunResult run =
        RunKelm({"--headless", "--online", "--data-dir", folder, "--scene", "Level", "--level", "0",
                 "--seconds", std::to_string(seconds), "--input", file, "--report", "-"});
    EXPECT_EQ(run.status, 0) << run.err;
    return run.status == 0 ? Json::parse(run.out) : Json::object();
}

double EndTime(const Json& report, const std::string& what, int nth = 1) {
    for (const Json& end : report["battle"]["ends"]) {
        if (end["what"] == what && --nth == 0) return end["t"].get<double>();
    }
    return -1.0;
}

TEST(KeyboardRun, TheKeysDeclineTheRevivalAndCloseTheAdvertisementBeforeTheShop) {
    const double offered = EndTime(PlayOnline({}, 30), "ShowRevivalUI");
    if (offered < 0.0) GTEST_SKIP() << "the enemies of this build do not beat a hero standing still";
    // No coins: the offer shows the advertisement's button and "no thanks"; the first key shows the
    // focus on the first, the arrow moves it on, Enter declines. The shop's interstitial comes
    // half a second later, and Enter closes it.
    const Json report = PlayOnline({{offered + 0.5, "<Keyboard>/downArrow"},
                                    {offered + 0.7, "<Keyboard>/rightArrow"},
                                    {offered + 1.0, "<Keyboard>/enter"},
                                    {offered + 2.3, "<Keyboard>/enter"}},
                                   offered + 3.0);
    ASSERT_FALSE(report.empty());
    EXPECT_NEAR(EndTime(report, "ShowShopUI"), offered + 1.0, 0.05) << "declined, not run out";
    double closed = -1.0;
    for (const Json& event : report["ads"]) {
        if (event["event"] == "closed") closed = event["t"].get<double>();
    }
    EXPECT_NEAR(closed, offered + 2.3, 0.05) << "closed by the key, before its watch time ends";
    EXPECT_TRUE(report["panels"]["shop"].get<bool>());
}

// The revival advertisement is the topmost screen while it shows: the pause key (Escape, the pad's
// Start) does not pause the battle behind it, not even with the press that closes it. Pressed
// over the advertisement, which is then closed before its reward, the revival offer comes back
// and counts down to the shop as ever; before, the pause panel opened under the advertisement and
// the offer stood at 5 with time stopped.
TEST(KeyboardRun, ThePauseKeyOverTheRevivalAdvertisementActsOnTheAdvertisementOnly) {
    const double offered = EndTime(PlayOnline({}, 30), "ShowRevivalUI");
    if (offered < 0.0) GTEST_SKIP() << "the enemies of this build do not beat a hero standing still";
    // The advertisement is asked for half a second into the offer, shows half a second later and
    // would pay after three seconds on screen; the keys come once it has been up for half a second.
    const Json askForTheAd = {{"t", offered + 0.5}, {"click", "BattleUI/Revival/Panel/Ads"}};
    const struct {
        const char* what;
        const char* key;
        Json more;
        double closed;  // when the advertisement closes, unpaid
    } cases[] = {
        {"the pad's Start, then the close button", "<Gamepad>/start",
         Json::array({askForTheAd, {{"t", offered + 1.7}, {"click", "AdOverlay/Close"}}}), offered + 1.7},
        {"Escape, which closes it", "<Keyboard>/escape", Json::array({askForTheAd}), offered + 1.5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Json report = PlayOnline({{offered + 1.5, c.key}}, offered + 8.0, c.more);
        ASSERT_FALSE(report.empty());
        double closed = -1.0;
        for (const Json& event : report["ads"]) {
            EXPECT_NE(event["event"], "reward");
            if (event["event"] == "closed") closed = event["t"].get<double>();
        }
        EXPECT_NEAR(closed, c.closed, 0.05);
        EXPECT_FALSE(report["panels"]["pause"].get<bool>());
        EXPECT_NEAR(report["gameTime"].get<double>(), offered + 8.0, 0.05) << "time runs on";
        EXPECT_NEAR(EndTime(report, "ShowRevivalUI", 2), c.closed, 0.05) << "the offer comes back";
        EXPECT_NEAR(EndTime(report, "ShowShopUI"), c.closed + 5.0, 0.05) << "and runs out";
    }
}

}  // namespace
}  // namespace e2e
