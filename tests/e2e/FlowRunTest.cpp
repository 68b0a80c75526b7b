#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "RunKelm.h"
#include "engine/platform/DataDirectory.h"
#include "game/data/PlayerDatabase.h"

namespace e2e {
namespace {

// A data folder whose save has levels 0 .. keys - 1 open.
std::string FolderWithSave(int keys, bool win) {
    const std::string folder = MakeTempFolder();
    engine::SetPersistentDataPath(folder);
    game::PlayerDatabase& database = game::PlayerDatabase::create();
    for (int i = 0; i < keys; ++i) database.playerData.levels.Set(i, true);
    database.playerData.win = win;
    database.Save();
    game::PlayerDatabase::DestroyInstance();
    return folder;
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
    EXPECT_EQ(report["scene"], "Level");
    EXPECT_EQ(report["save"]["guided"], true);
    EXPECT_EQ(report["hud"]["level"], "Level 1/8");
}

TEST(FlowRun, AfterTheLastLevelIsWonTheBotPicksALevelInTheMenu) {
    const std::string data = FolderWithSave(8, true);
    const RunResult run = RunKelm(
        {"--headless", "--bot", "--seed", "5", "--seconds", "6", "--data-dir", data, "--report", "-"});
    ASSERT_EQ(run.status, 0) << run.err;
    const auto report = nlohmann::json::parse(run.out);
    EXPECT_EQ(ScenesOf(report), (std::vector<std::string>{"Start", "Menu", "Loading", "Level"}));
    EXPECT_EQ(report["hud"]["level"], "Level 8/8");
}

TEST(FlowRun, ALaunchAfterAWinGoesStraightToTheNextBattle) {
    const std::string data = FolderWithSave(2, false);
    const RunResult run = RunKelm({"--headless", "--seconds", "3", "--data-dir", data, "--report", "-"});
    ASSERT_EQ(run.status, 0) << run.err;
    const auto report = nlohmann::json::parse(run.out);
    EXPECT_EQ(ScenesOf(report), (std::vector<std::string>{"Start", "Level"}));
    EXPECT_EQ(report["hud"]["level"], "Level 2/8");
}

TEST(FlowRun, TheBattleSceneWithoutALevelPlaysTheLevelALaunchWouldChoose) {
    const std::string data = FolderWithSave(3, false);
    const RunResult run =
        RunKelm({"--headless", "--scene", "Level", "--frames", "2", "--data-dir", data, "--report", "-"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(nlohmann::json::parse(run.out)["hud"]["level"], "Level 3/8");
}

}  // namespace
}  // namespace e2e
