#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "RunKelm.h"
#include "engine/platform/DataDirectory.h"
#include "game/data/PlayerDatabase.h"
#include "game/data/SaveFile.h"
#include "tests/game/support/ContentCounts.h"

namespace e2e {
namespace {

// A data folder whose save has levels 0 .. keys - 1 open.
std::string FolderWithSave(int keys, bool win) {
    std::string folder = MakeTempFolder();
    engine::SetPersistentDataPath(folder);
    game::PlayerDatabase& database = game::PlayerDatabase::create();
    for (int i = 0; i < keys; ++i) database.playerData.levels.Set(i, true);
    database.playerData.win = win;
    database.Save();
    game::PlayerDatabase::DestroyInstance();
    return folder;
}

using game::testing::LevelCount;

// What the HUD shows on the given level (1-based) of the catalogue.
std::string LevelShown(int level) {
    return "Level " + std::to_string(level) + "/" + std::to_string(LevelCount());
}

std::vector<std::string> ScenesOf(const nlohmann::json& report) {
    std::vector<std::string> names;
    double last = -1.0;
    for (const auto& entry : report["scenes"]) {
        EXPECT_GE(entry["time"].get<double>(), last) << entry.dump();
        last = entry["time"].get<double>();
        names.push_back(entry["scene"]);
    }
    return names;
}

TEST(FlowRun, TheBotGoesFromAFirstLaunchThroughTheTutorialIntoTheFirstBattle) {
    const std::string data = MakeTempFolder();
    const RunResult run = RunKelm(
        {"--headless", "--bot", "--seed", "5", "--seconds", "20", "--data-dir", data, "--report", "-"});
    ASSERT_EQ(run.status, 0) << run.err;
    const auto report = nlohmann::json::parse(run.out);
    EXPECT_EQ(ScenesOf(report), (std::vector<std::string>{"Start", "Guide", "Loading", "Level"}));
    const auto& scenes = report["scenes"];
    // The title stays up for its presentation: at least a second, at most three.
    EXPECT_GE(scenes[1]["time"].get<double>(), 1.0);
    EXPECT_LE(scenes[1]["time"].get<double>(), 3.1);
    // The loading screen stays up for its tip, 2.5 s, as the battle loads within a frame here.
    EXPECT_NEAR(scenes[3]["time"].get<double>() - scenes[2]["time"].get<double>(), 2.5, 0.02);
    EXPECT_EQ(report["scene"], "Level");
    EXPECT_EQ(report["save"]["guided"], true);
    EXPECT_EQ(report["hud"]["level"], LevelShown(1));
}

// The whole game as a new player meets it, unattended: the title, the tutorial, every level
// in turn (with whatever replays a loss takes), the cut scene and the menu after it. The replays
// make the length chaotic: a small change in play moves the cut scene by hundreds of seconds
// (1,900 to 2,900 s over seeds 2 to 6 on twenty levels; seed 1 stands off a fire-pot thrower on
// the last level for hours; about 1,930 s for seed 4), so the budget leaves room: 320 s a level.
TEST(FlowRun, TheBotPlaysTheWholeGameFromAFirstLaunchToTheMenuAfterTheCutScene) {
    const std::string data = MakeTempFolder();
    const std::string budget = std::to_string(320 * LevelCount());
    const RunResult run = RunKelm(
        {"--headless", "--bot", "--seed", "4", "--seconds", budget, "--data-dir", data, "--report", "-"});
    ASSERT_EQ(run.status, 0) << run.err;
    const auto report = nlohmann::json::parse(run.out);
    const std::vector<std::string> scenes = ScenesOf(report);
    ASSERT_GE(scenes.size(), 4u);
    EXPECT_EQ(std::vector<std::string>(scenes.begin(), scenes.begin() + 4),
              (std::vector<std::string>{"Start", "Guide", "Loading", "Level"}));
    const auto cut = std::find(scenes.begin(), scenes.end(), "CutScene");
    ASSERT_NE(cut, scenes.end()) << report["scenes"].dump();
    ASSERT_NE(cut + 1, scenes.end());
    EXPECT_EQ(*(cut + 1), "Menu");
    EXPECT_EQ(report["save"]["win"], true);
    EXPECT_EQ(report["save"]["levels"].size(), static_cast<std::size_t>(LevelCount()));
}

TEST(FlowRun, AfterTheLastLevelIsWonTheBotPicksALevelInTheMenu) {
    const std::string data = FolderWithSave(LevelCount(), true);
    const RunResult run = RunKelm(
        {"--headless", "--bot", "--seed", "5", "--seconds", "30", "--data-dir", data, "--report", "-"});
    ASSERT_EQ(run.status, 0) << run.err;
    const auto report = nlohmann::json::parse(run.out);
    EXPECT_EQ(ScenesOf(report), (std::vector<std::string>{"Start", "Menu", "Loading", "Level"}));
    EXPECT_EQ(report["hud"]["level"], LevelShown(LevelCount()));
}

// The whole closing flow as a player meets it: the bot plays the last level from a save with
// every other level won, replays it until it wins (about one try in four wins and a try lasts
// about 70 s: the budget leaves room for a dozen), watches the cut scene without touching
// anything and, in the menu the cut scene hands over to, picks the last level.
TEST(FlowRun, TheBotWinsTheLastLevelWatchesTheCutSceneAndGoesOnInTheMenu) {
    const std::string data = FolderWithSave(LevelCount(), false);
    const RunResult run = RunKelm(
        {"--headless", "--bot", "--seed", "5", "--seconds", "900", "--data-dir", data, "--report", "-"});
    ASSERT_EQ(run.status, 0) << run.err;
    const auto report = nlohmann::json::parse(run.out);
    const std::vector<std::string> scenes = ScenesOf(report);
    const auto cut = std::find(scenes.begin(), scenes.end(), "CutScene");
    ASSERT_NE(cut, scenes.end()) << report["scenes"].dump() << "\n" << report["battle"].dump();
    EXPECT_EQ(scenes.front(), "Start");
    for (auto before = scenes.begin() + 1; before != cut; ++before)
        EXPECT_TRUE(*before == "Level" || *before == "Loading") << *before;
    EXPECT_EQ(*(cut - 1), "Level") << "the cut scene comes straight from the battle";
    // After it the menu, then perhaps the battle the bot picks there.
    const std::vector<std::string> after(cut, std::min(cut + 4, scenes.end()));
    const std::vector<std::string> menu{"CutScene", "Menu"};
    const std::vector<std::string> menuAndBattle{"CutScene", "Menu", "Loading", "Level"};
    EXPECT_TRUE(after == menu || after == menuAndBattle) << report["scenes"].dump();
    const auto& entries = report["scenes"];
    const std::size_t at = static_cast<std::size_t>(cut - scenes.begin());
    if (at + 1 < entries.size()) {
        const double shown = entries[at + 1]["time"].get<double>() - entries[at]["time"].get<double>();
        EXPECT_GT(shown, 3.5) << "the cut scene plays out";
        EXPECT_LT(shown, 4.5);
    }
    EXPECT_EQ(report["save"]["win"], true);
    EXPECT_EQ(report["save"]["levels"].size(), static_cast<std::size_t>(LevelCount()));
}

// The same closing flow from a data folder that takes no writes (a folder stands where each save
// writes its file first, which stops a privileged user too): the game says the progress is kept
// in memory, and the win and the coins held there outlive the cut scene, whose loader opens the
// save data again and hands over to the menu, not to the last level's battle.
TEST(FlowRun, WhenTheSaveCannotBeWrittenTheCutSceneKeepsTheWinHeldInMemory) {
    const std::string data = FolderWithSave(LevelCount(), false);
    std::filesystem::path blocker = std::filesystem::path(data) / game::PlayerDatabase::fileName;
    blocker += game::SaveFile::kTemporarySuffix;
    std::filesystem::create_directories(blocker / "x");
    const RunResult run = RunKelm(
        {"--headless", "--bot", "--seed", "5", "--seconds", "900", "--data-dir", data, "--report", "-"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.err.find("progress is kept in memory"), std::string::npos) << run.err;
    const auto report = nlohmann::json::parse(run.out);
    const std::vector<std::string> scenes = ScenesOf(report);
    const auto cut = std::find(scenes.begin(), scenes.end(), "CutScene");
    ASSERT_NE(cut, scenes.end()) << report["scenes"].dump() << "\n" << report["battle"].dump();
    ASSERT_NE(cut + 1, scenes.end());
    EXPECT_EQ(*(cut + 1), "Menu") << report["scenes"].dump();
    EXPECT_EQ(report["save"]["win"], true);
    EXPECT_GT(report["save"]["coins"].get<int>(), 0) << "the coins of the won battle";
}

// The cut scene by itself, from a save with the last level won: the lightning, the throw and the
// strike sound in turn, then the hand-over to the menu.
TEST(FlowRun, TheCutSceneStrikesTheMarkAndHandsOverToTheMenu) {
    const std::string data = FolderWithSave(LevelCount(), true);
    const RunResult run = RunKelm({"--headless", "--bot", "--scene", "CutScene", "--seconds", "20",
                                   "--data-dir", data, "--report", "-"});
    ASSERT_EQ(run.status, 0) << run.err;
    const auto report = nlohmann::json::parse(run.out);
    EXPECT_EQ(ScenesOf(report), (std::vector<std::string>{"Start", "CutScene", "Menu", "Loading", "Level"}));
    const double menuAt = report["scenes"][2]["time"].get<double>();
    EXPECT_GT(menuAt, 3.5);
    EXPECT_LT(menuAt, 4.5);
    std::vector<std::string> cues;
    double hitAt = -1.0;
    for (const auto& sound : report["sounds"]) {
        if (sound["player"] != "Hero" || sound["t"].get<double>() > menuAt) continue;
        cues.push_back(sound["clip"]);
        if (sound["clip"] == "sfxHitGround") hitAt = sound["t"].get<double>();
    }
    EXPECT_EQ(cues, (std::vector<std::string>{"sfxLightningFall", "sfxLightningFall", "sfxThrowHammer",
                                              "sfxHitGround"}));
    EXPECT_NEAR(menuAt - hitAt, 0.15, 0.05) << "the hand-over 0.15 s after the strike";
    EXPECT_EQ(report["hud"]["level"], LevelShown(LevelCount()))
        << "the bot picked the last level in the menu";
}

TEST(FlowRun, ALaunchAfterAWinGoesStraightToTheNextBattle) {
    const std::string data = FolderWithSave(2, false);
    const RunResult run = RunKelm({"--headless", "--seconds", "3", "--data-dir", data, "--report", "-"});
    ASSERT_EQ(run.status, 0) << run.err;
    const auto report = nlohmann::json::parse(run.out);
    EXPECT_EQ(ScenesOf(report), (std::vector<std::string>{"Start", "Level"}));
    EXPECT_EQ(report["hud"]["level"], LevelShown(2));
}

TEST(FlowRun, TheBattleSceneWithoutALevelPlaysTheLevelALaunchWouldChoose) {
    const std::string data = FolderWithSave(3, false);
    const RunResult run =
        RunKelm({"--headless", "--scene", "Level", "--frames", "2", "--data-dir", data, "--report", "-"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(nlohmann::json::parse(run.out)["hud"]["level"], LevelShown(3));
}

}  // namespace
}  // namespace e2e
