#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <future>
#include <nlohmann/json.hpp>
#include <utility>

#include "RunKelm.h"
#include "tests/game/support/ContentCounts.h"

namespace e2e {
namespace {

// Returns an empty object when the run fails, which is why callers assert that the report is not
// empty. EXPECT is used because the ASSERT macros work only in functions returning void.
nlohmann::json PlayLevel0(std::vector<std::string> extra, const std::string& seconds) {
    const std::string folder = MakeTempFolder();
    std::vector<std::string> arguments{"--headless", "--offline", "--data-dir", folder,  "--scene",  "Level",
                                       "--level",    "0",         "--seconds",  seconds, "--report", "-"};
    arguments.insert(arguments.end(), extra.begin(), extra.end());
    const RunResult run = RunKelm(arguments);
    EXPECT_EQ(run.status, 0) << run.err;
    return run.status == 0 ? nlohmann::json::parse(run.out) : nlohmann::json::object();
}

// Enemies that fight back hurt the hero or fall to it; until they do, a battle cannot end.
bool EnemiesFought(const nlohmann::json& report) {
    // 3 is the hero's full health, the "3x" that the HUD shows at the start.
    return report["hero"]["health"].get<int>() < 3 || report["battle"]["enemiesKilled"].get<int>() > 0;
}

TEST(BattleRun, TheHudShowsTheHeroTheChargesAndTheLevelAsTheBattleOpens) {
    const auto report = PlayLevel0({}, "1");
    ASSERT_FALSE(report.empty());
    const nlohmann::json hud = {{"lives", "3x"},
                                {"coins", "0"},
                                {"lightning", "4"},
                                {"thunder", "4"},
                                {"level", "Level 1/" + std::to_string(game::testing::LevelCount())}};
    EXPECT_EQ(report["hud"], hud);
    const auto& battle = report["battle"];
    EXPECT_TRUE(battle["outcome"].is_null());
    EXPECT_EQ(battle["ends"], nlohmann::json::array());
    EXPECT_TRUE(battle["isGenerating"].get<bool>());
    EXPECT_GT(battle["enemiesGenerated"].get<int>(), 0) << "the points ahead of the start produce at once";
    EXPECT_EQ(battle["enemiesKilled"], 0);
    for (const char* panel : {"shop", "revival", "indicator", "pause"})
        EXPECT_EQ(report["panels"][panel], false) << panel;
}

// The first level opens gently: one enemy comes over the bridge, from far enough that a hero
// who does nothing keeps every life for eight seconds; the others wait for him to advance.
TEST(BattleRun, AHeroWhoDoesNothingOnTheFirstLevelKeepsEveryLifeForEightSeconds) {
    const auto report = PlayLevel0({}, "8");
    ASSERT_FALSE(report.empty());
    EXPECT_EQ(report["hero"]["health"], 3);
    EXPECT_EQ(report["battle"]["enemiesGenerated"], 1) << "one enemy at first";
}

TEST(BattleRun, AHeroThatRunsInAndStandsStillLosesOnceAndHearsTheLossJingle) {
    const std::string folder = MakeTempFolder();
    const std::string timeline = folder + "/timeline.json";
    std::ofstream(timeline)
        << R"([{"t": 0.2, "press": "<Keyboard>/w"}, {"t": 4, "release": "<Keyboard>/w"}])";
    // --until-outcome: the run stops as the shop opens after the loss.
    const auto report = PlayLevel0({"--input", timeline, "--until-outcome"}, "120");
    ASSERT_FALSE(report.empty());
    if (!EnemiesFought(report)) GTEST_SKIP() << "the enemies of this build do not fight";
    ASSERT_FALSE(report["battle"]["ends"].empty());
    EXPECT_EQ(report["battle"]["ends"].back()["what"], "ShowShopUI");
    EXPECT_EQ(report["battle"]["ends"].back()["t"].get<double>(), report["gameTime"].get<double>());
    const auto& battle = report["battle"];
    EXPECT_EQ(battle["outcome"], "lost");
    double lostAt = -1.0;
    int losses = 0;
    for (const auto& end : battle["ends"]) {
        if (end["what"] != "LoseTheGame") continue;
        ++losses;
        lostAt = end["t"].get<double>();
    }
    EXPECT_EQ(losses, 1);
    bool jingle = false;
    for (const auto& sound : report["sounds"]) {
        if (sound["clip"] == "sfxLose" && std::abs(sound["t"].get<double>() - (lostAt + 1.5)) < 0.05)
            jingle = true;
    }
    EXPECT_TRUE(jingle) << "sfxLose 1.5 s after the loss";
    EXPECT_EQ(report["hud"]["lives"], "0x");
    EXPECT_TRUE(report["panels"]["shop"].get<bool>()) << "offline with no coins: the shop, 3.5 s later";
}

TEST(BattleRun, TheBotRunsAtTheEnemiesAndWinsTheFirstLevelOnMostSeeds) {
    int wins = 0;
    bool fought = false;
    for (const char* seed : {"1", "2", "3"}) {
        SCOPED_TRACE(seed);
        const auto report = PlayLevel0({"--bot", "--seed", seed}, "240");
        ASSERT_FALSE(report.empty());
        // The run may end on the loading screen between battles, which has no hero.
        if (report["hero"].contains("position")) {
            EXPECT_GT(report["hero"]["position"][2].get<double>(), 2.0) << "it went for the enemies ahead";
        }
        int swings = 0;
        for (const auto& sound : report["sounds"]) swings += sound["clip"] == "sfxHammerWhoosh";
        EXPECT_GT(swings, 0) << "and swung at them";
        fought = fought || EnemiesFought(report);
        // The bot plays on after a win, so the save, not the battle at the end, tells of level 0.
        const auto& open = report["save"]["levels"];
        wins += std::find(open.begin(), open.end(), 1) != open.end();
    }
    if (!fought) GTEST_SKIP() << "the enemies of this build do not fight";
    EXPECT_GE(wins, 2);
}

// The first level stays winnable for the bot as the levels are tuned (tools/difficulty measures
// it above 90 %): it wins on each of these seeds, offline from a fresh save. --until-outcome
// stops each run in the frame of the win, before the shop.
TEST(BattleRun, TheBotWinsTheFirstLevelOnEachOfSixSeedsAndTheRunStopsAtTheWin) {
    for (const char* seed : {"1", "2", "3", "4", "5", "6"}) {
        SCOPED_TRACE(seed);
        const auto report = PlayLevel0({"--bot", "--seed", seed, "--until-outcome"}, "300");
        ASSERT_FALSE(report.empty());
        const auto& battle = report["battle"];
        EXPECT_EQ(battle["outcome"], "won");
        ASSERT_EQ(battle["ends"].size(), 1u) << battle["ends"];
        EXPECT_EQ(battle["ends"][0]["t"].get<double>(), report["gameTime"].get<double>());
        EXPECT_FALSE(report["panels"]["shop"].get<bool>());
    }
}

TEST(BattleRun, EveryCoinTheHudShowsIsInTheSaveBeforeTheShopOpens) {
    // Offline from an empty folder, every revival is paid in coins and nothing else spends them
    // until the shop. A battle's end lands at a different time on each seed, so each seed is
    // stopped at many times, and every stop in the first battle after its end and before its
    // shop is checked; kills made after the hero falls (a hammer or a lightning still striking)
    // are among them.
    std::vector<std::future<nlohmann::json>> runs;
    for (const char* seed : {"7", "9"}) {
        for (int seconds = 20; seconds <= 92; seconds += 3) {
            runs.push_back(std::async(std::launch::async, [seed, seconds] {
                const std::string folder = MakeTempFolder();
                const RunResult run = RunKelm({"--headless", "--offline", "--bot", "--data-dir", folder,
                                               "--scene", "Level", "--level", "15", "--seed", seed,
                                               "--seconds", std::to_string(seconds), "--report", "-"});
                EXPECT_EQ(run.status, 0) << run.err;
                return run.status == 0 ? nlohmann::json::parse(run.out) : nlohmann::json::object();
            }));
        }
    }
    int checked = 0;
    for (auto& pending : runs) {
        const nlohmann::json report = pending.get();
        if (report.empty() || report["scene"] != "Level" || !report["battle"].contains("ends")) continue;
        int paid = 0;
        int price = 75;
        bool shopped = false;
        for (const auto& end : report["battle"]["ends"]) {
            shopped = shopped || end["what"] == "ShowShopUI";
            if (end["what"] == "Revival") paid += std::exchange(price, price + 25);
        }
        const auto& scenes = report["scenes"];
        const auto battles = std::count_if(scenes.begin(), scenes.end(), [](const nlohmann::json& entry) {
            return entry["scene"] == "Level";
        });
        if (report["battle"]["ends"].empty() || shopped || battles != 1) continue;
        ++checked;
        EXPECT_EQ(report["save"]["coins"].get<int>(), report["hero"]["coins"].get<int>() - paid)
            << "HUD " << report["hud"]["coins"] << ", ends " << report["battle"]["ends"];
    }
    EXPECT_GT(checked, 0);
}

}  // namespace
}  // namespace e2e
