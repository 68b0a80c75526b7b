/*
 * Drives the kelm binary through defeat, the revival offer and the shop, and checks the panels,
 * coins and charges in its JSON report. A scripted test first makes a probe run to learn when the
 * hero loses, then starts again from an equal save and places clicks, or the end of the run,
 * relative to that moment. This works only while runs with the same save and input keep the same
 * timing. Save and timeline reach the binary through the data folder. The last test hands the
 * controls to the bot instead.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>

#include "RunKelm.h"
#include "engine/platform/DataDirectory.h"
#include "game/data/PlayerDatabase.h"

namespace e2e {
namespace {

using Json = nlohmann::json;

// A data folder whose save holds this many coins.
std::string FolderWithCoins(int coins) {
    // The database is one instance for the whole test process, so the path is set before it is
    // created, and it is destroyed once saved. The next call then starts with a new instance for
    // its own folder.
    const std::string folder = MakeTempFolder();
    engine::SetPersistentDataPath(folder);
    game::PlayerDatabase& database = game::PlayerDatabase::create();
    database.playerData.coins = coins;
    database.Save();
    game::PlayerDatabase::DestroyInstance();
    return folder;
}

// The kind becomes the key itself: Event(0.2, "press", "<Keyboard>/w") gives {"t": 0.2, "press":
// "<Keyboard>/w"}.
Json Event(double t, const char* kind, const std::string& what) {
    Json event = Json::object();
    event["t"] = t;
    event[kind] = what;
    return event;
}

// The hero runs in and stands still until the enemies have it; clicks come on top.
Json Play(const std::string& folder, const std::string& network, double seconds,
          const Json& clicks = Json::array()) {
    Json timeline = Json::array();
    timeline.push_back(Event(0.2, "press", "<Keyboard>/w"));
    timeline.push_back(Event(4.0, "release", "<Keyboard>/w"));
    // Clicks are appended as they come, without sorting, so the file stays in time order only when
    // they are given in order and later than 4.0.
    for (const Json& click : clicks) timeline.push_back(click);
    const std::string file = folder + "/timeline.json";
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the binary is started to read it.
    std::ofstream(file) << timeline.dump();
    const RunResult run =
        RunKelm({"--headless", network, "--data-dir", folder, "--scene", "Level", "--level", "0", "--seconds",
                 std::to_string(seconds), "--input", file, "--report", "-"});
    EXPECT_EQ(run.status, 0) << run.err;
    // EXPECT_EQ records a failed run but lets the test go on, so the caller gets an empty object,
    // which it can tell by empty() before reading any key.
    return run.status == 0 ? Json::parse(run.out) : Json::object();
}

// Game times of an end-of-battle call, in order.
std::vector<double> Times(const Json& report, const std::string& what) {
    // Stays empty when the call never happened, so check that before taking front() or back().
    std::vector<double> times;
    for (const Json& end : report["battle"]["ends"]) {
        if (end["what"] == what) times.push_back(end["t"].get<double>());
    }
    return times;
}

Json Click(double t, const std::string& path) {
    return Event(t, "click", path);
}

constexpr const char* kCoinsButton = "BattleUI/Revival/Panel/Coins";

TEST(PanelsRun, TheReportReadsTheDefeatWhileItsBannerShowsAndNothingOnceTheShopOpens) {
    const Json whole = Play(FolderWithCoins(0), "--offline", 30);
    ASSERT_FALSE(whole.empty());
    const std::vector<double> losses = Times(whole, "LoseTheGame");
    if (losses.empty()) GTEST_SKIP() << "the enemies of this build do not beat a hero standing still";
    EXPECT_EQ(whole["panels"]["outcome"], nullptr) << "the shop has taken its place";
    EXPECT_TRUE(whole["panels"]["shop"].get<bool>());
    // A fresh folder, because the first run may have changed its save. Stopping 1.0 s after the
    // defeat catches the banner before the shop, which the next test times at 3.5 s after a defeat
    // without an offer.
    const Json during = Play(FolderWithCoins(0), "--offline", losses.front() + 1.0);
    EXPECT_EQ(during["panels"]["outcome"], "defeat");
    EXPECT_FALSE(during["panels"]["shop"].get<bool>());
}

TEST(PanelsRun, EightyCoinsOfflineBuyARevivalAndTheSecondDefeatGoesToTheShop) {
    const Json first = Play(FolderWithCoins(80), "--offline", 60);
    ASSERT_FALSE(first.empty());
    const std::vector<double> losses = Times(first, "LoseTheGame");
    if (losses.empty()) GTEST_SKIP() << "the enemies of this build do not beat a hero standing still";
    const double lost = losses.front();
    ASSERT_FALSE(Times(first, "ShowRevivalUI").empty());
    // The tolerance of 0.02 s is a little more than one frame at 60 frames per second (0.0167 s).
    EXPECT_NEAR(Times(first, "ShowRevivalUI").front(), lost + 2.0, 0.02);

    // Half a second into the offer, and then its coins button.
    const std::string folder = FolderWithCoins(80);
    // The run ends half a second into the offer, so the countdown still shows its starting 5. The
    // 80 coins cover the price of 75, hence the coins button.
    const Json open = Play(folder, "--offline", lost + 2.5);
    EXPECT_TRUE(open["panels"]["revival"].get<bool>());
    EXPECT_EQ(open["panels"]["revivalPrice"], "75");
    EXPECT_EQ(open["panels"]["revivalCountdown"], "5");
    EXPECT_EQ(open["panels"]["revivalButtons"], Json::array({"coins", "noThanks"})) << "offline: no ad";

    const Json revived =
        Play(FolderWithCoins(80), "--offline", 60, Json::array({Click(lost + 2.5, kCoinsButton)}));
    // Coins picked up in the battle are counted on the hero, and the save must hold them on top of
    // what the purchase left.
    const int earned = revived["hero"]["coins"].get<int>();
    ASSERT_EQ(Times(revived, "Revival").size(), 1u);
    EXPECT_EQ(Times(revived, "LoseTheGame").size(), 2u) << "the hero stands still again";
    // 5 coins are below any price and there is no network: the shop, 3.5 s after, and no offer.
    const double second = Times(revived, "LoseTheGame").back();
    EXPECT_EQ(Times(revived, "ShowRevivalUI").size(), 1u);
    // Stops the test here if there was no shop, since back() on an empty vector is undefined.
    ASSERT_FALSE(Times(revived, "ShowShopUI").empty());
    EXPECT_NEAR(Times(revived, "ShowShopUI").back(), second + 3.5, 0.02);
    // With 6 coins earned, for example, the save must hold 80 - 75 + 6 = 11.
    EXPECT_EQ(revived["save"]["coins"], 80 - 75 + earned);

    // The same click again, but the run ends 0.5 s after it, while the revived hero still has the
    // single point of health he comes back with.
    const Json justAfter =
        Play(FolderWithCoins(80), "--offline", lost + 3.0, Json::array({Click(lost + 2.5, kCoinsButton)}));
    EXPECT_EQ(justAfter["hero"]["health"], 1);
    EXPECT_EQ(justAfter["hud"]["lives"], "1x");
    EXPECT_FALSE(justAfter["panels"]["revival"].get<bool>());
}

TEST(PanelsRun, OnlineASecondDefeatWithFiveCoinsOffersOnlyTheAdAndTicksFiveTimesToTheShop) {
    const Json first = Play(FolderWithCoins(80), "--online", 60);
    const std::vector<double> losses = Times(first, "LoseTheGame");
    if (losses.empty()) GTEST_SKIP() << "the enemies of this build do not beat a hero standing still";
    const Json revived =
        Play(FolderWithCoins(80), "--online", 90, Json::array({Click(losses.front() + 2.5, kCoinsButton)}));
    // The second defeat can only be timed in a run that already contains the revival, so this run
    // serves as the probe for the one below.
    const std::vector<double> lost = Times(revived, "LoseTheGame");
    ASSERT_EQ(lost.size(), 2u);
    const std::vector<double> offers = Times(revived, "ShowRevivalUI");
    ASSERT_EQ(offers.size(), 2u);
    EXPECT_NEAR(offers[1], lost[1] + 2.0, 0.02);
    // Repeats the click on the first offer so that the run reaches the same second offer, and ends
    // half a second into it.
    const Json open = Play(FolderWithCoins(80), "--online", offers[1] + 0.5,
                           Json::array({Click(losses.front() + 2.5, kCoinsButton)}));
    EXPECT_EQ(open["panels"]["revivalButtons"], Json::array({"ads", "noThanks"}));
    // The price has risen from 75 to 100 after one revival, so the 5 coins left from 80 do not
    // reach it and the coins button is absent.
    EXPECT_EQ(open["panels"]["revivalPrice"], "100");
    // Only ticks after the second offer count, which leaves out those of the first. The window
    // runs half a second past the countdown's 5.0 s to take in a tick that falls as the shop
    // opens: for an offer at 30.0 it is 30.0 to 35.5, both ends excluded.
    int ticks = 0;
    for (const Json& sound : revived["sounds"]) {
        const double t = sound["t"].get<double>();
        if (sound["clip"] == "uiTick" && t > offers[1] && t < offers[1] + 5.5) ++ticks;
    }
    EXPECT_EQ(ticks, 5);
    ASSERT_FALSE(Times(revived, "ShowShopUI").empty());
    EXPECT_NEAR(Times(revived, "ShowShopUI").back(), offers[1] + 5.0, 0.02);
}

TEST(PanelsRun, OnlineTheRevivalAdRevivesOnceAndTheShopPaysForAdsAndCoins) {
    const Json first = Play(FolderWithCoins(200), "--online", 60);
    const std::vector<double> losses = Times(first, "LoseTheGame");
    if (losses.empty()) GTEST_SKIP() << "the enemies of this build do not beat a hero standing still";
    // Uses the 2.0 s between defeat and offer that the offline test measures, rather than reading
    // the offer from the report.
    const double offer = losses.front() + 2.0;

    // The run lasts 5.5 s beyond the click, time for the ad to play, pay its reward and bring the
    // hero back.
    const Json revived = Play(FolderWithCoins(200), "--online", offer + 6.0,
                              Json::array({Click(offer + 0.5, "BattleUI/Revival/Panel/Ads")}));
    EXPECT_EQ(Times(revived, "Revival").size(), 1u);
    EXPECT_EQ(revived["hero"]["health"], 1);
    // One entry must match both unit and event, because an ad that was merely shown also leaves
    // entries without a reward.
    bool rewarded = false;
    for (const Json& entry : revived["ads"])
        rewarded = rewarded || (entry["unit"] == "rewardedRevivalAdUnit" && entry["event"] == "reward");
    EXPECT_TRUE(rewarded) << revived["ads"].dump();

    // No choice: the shop at the end of the countdown; its interstitial plays and closes by itself.
    const double shop = offer + 5.0;
    // The clicks lie 5 s apart so that each ad is over before the next click: the interstitial
    // before the row's ad button, and the rewarded ad before the purchase.
    const Json bought = Play(FolderWithCoins(200), "--online", shop + 12.0,
                             Json::array({Click(shop + 5.0, "BattleUI/Shop/Panel/List/ShopRow/Ads"),
                                          Click(shop + 10.0, "BattleUI/Shop/Panel/List/ShopRow/Buy")}));
    const Json& save = bought["save"];
    const int earned = bought["hero"]["coins"].get<int>();
    // The first row sells 3 lightning for 60 coins; the lightning unit's reward pays 1.
    EXPECT_EQ(save["lightning"], 4 + 1 + 3);
    // With 9 coins earned, for example, 200 + 9 - 60 = 149. The ad's charge costs nothing.
    EXPECT_EQ(save["coins"], 200 + earned - 60);
    EXPECT_EQ(bought["hud"]["lightning"], "8");
    EXPECT_EQ(bought["panels"]["shopStock"]["lightning"], "8");
    // Here the unit alone is enough, since an interstitial pays no reward to look for.
    bool interstitial = false;
    for (const Json& entry : bought["ads"])
        interstitial = interstitial || entry["unit"] == "interstitialLoseAdUnit";
    EXPECT_TRUE(interstitial);
}

TEST(PanelsRun, TheBotGoesThroughThePanelsAndPressesPlaySpendingOnlyWhatItHas) {
    // Two seeds give two different courses of play, and the trace names the seed in a failure
    // message.
    for (const char* seed : {"1", "2"}) {
        SCOPED_TRACE(seed);
        const std::string folder = FolderWithCoins(200);
        const RunResult run =
            RunKelm({"--headless", "--offline", "--data-dir", folder, "--scene", "Level", "--level", "0",
                     "--bot", "--seed", seed, "--seconds", "400", "--report", "-"});
        // A failed run ends the whole test, so the second seed is not tried after the first one
        // fails.
        ASSERT_EQ(run.status, 0) << run.err;
        const Json report = Json::parse(run.out);
        // The play button's loading screen, and the next battle after it: the report's battle, hero
        // and panels are that battle's, so the coins of the first are checked where they can be, in
        // the purchase runs above; here the balance only never goes below zero.
        bool loading = false;
        // The run starts directly in the Level scene, so a Loading entry shows that the bot got
        // past the battle and its panels.
        for (const Json& entered : report["scenes"]) loading = loading || entered["scene"] == "Loading";
        EXPECT_TRUE(loading) << "the play button goes on to the loading screen";
        const Json& save = report["save"];
        EXPECT_GE(save["coins"].get<int>(), 0);
    }
}

}  // namespace
}  // namespace e2e
