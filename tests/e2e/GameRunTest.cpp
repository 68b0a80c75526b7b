/*
 * Runs the game headless against a data folder and checks what it leaves behind: the files in that
 * folder and the JSON report read from its output. Tests that need a player first write a timeline
 * of timed key and stick events, then pass its path with the run's arguments, so input is fixed
 * before the game starts. Each test asks for its own folder and shares no state with the others.
 * The exit status is asserted before the output is parsed, since parsing throws on text that is
 * not JSON.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "RunKelm.h"

namespace e2e {
namespace {

// The stream is a temporary, destroyed at the end of its statement, so the text is flushed and the
// file closed before the path is returned and a run reads it. A second call with the same folder
// overwrites the first timeline.
std::string WriteTimeline(const std::string& folder, const std::string& text) {
    const std::string file = folder + "/timeline.json";
    std::ofstream(file) << text;
    return file;
}

TEST(GameRun, AFirstRunWritesTheDefaultSave) {
    const std::string data = MakeTempFolder();
    const RunResult run = RunKelm({"--headless", "--data-dir", data, "--frames", "1", "--report", "-"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(std::filesystem::exists(data + "/quillmarsh.kelm.save"));
    // The values come from the report; the file on disk is only checked to exist.
    const auto save = nlohmann::json::parse(run.out)["save"];
    EXPECT_EQ(save["coins"], 0);
    EXPECT_EQ(save["lightning"], 4);
    EXPECT_EQ(save["thunder"], 4);
    EXPECT_EQ(save["levels"], nlohmann::json::array());
    EXPECT_EQ(save["guided"], false);
    EXPECT_EQ(save["win"], false);
}

// The build bakes the shipped levels' navigation meshes: a first run of one reads its mesh and
// bakes nothing, so it writes no mesh of its own into the data folder.
TEST(GameRun, AFirstRunOfALevelStartsFromTheMeshTheGameShipsWith) {
    const std::string data = MakeTempFolder();
    const RunResult run =
        RunKelm({"--headless", "--data-dir", data, "--scene", "Level", "--level", "0", "--frames", "1"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(std::filesystem::exists(data + "/quillmarsh.kelm.save"));
    EXPECT_FALSE(std::filesystem::exists(data + "/navmesh")) << "the level was baked instead";
}

TEST(GameRun, HoldingForwardRunsTheHeroAlongTheLevel) {
    const std::string folder = MakeTempFolder();
    // W is down from 0.5 to 2.5, and the run lasts until 3, so the release falls inside it. Two
    // seconds at 5 m/s give 10 m along z, and 9 to 11 passes.
    const std::string timeline = WriteTimeline(
        folder, R"([{"t": 0.5, "press": "<Keyboard>/w"}, {"t": 2.5, "release": "<Keyboard>/w"}])");
    const RunResult run = RunKelm({"--headless", "--data-dir", folder, "--scene", "Level", "--level", "0",
                                   "--input", timeline, "--seconds", "3", "--report", "-"});
    ASSERT_EQ(run.status, 0) << run.err;
    const auto report = nlohmann::json::parse(run.out);
    const auto& hero = report["hero"];
    EXPECT_NEAR(hero["position"][2].get<double>(), 10.0, 1.0) << "2 s at 5 m/s";
    EXPECT_NEAR(hero["position"][0].get<double>(), 0.0, 0.2);
    EXPECT_NEAR(hero["position"][1].get<double>(), 0.0, 0.1) << "on the ground";
    // Yaw wraps at 360, so a hero turned slightly to either side of straight ahead may read 0.5 or
    // 359.5; a single comparison with zero would reject the second.
    const double yaw = hero["yaw"].get<double>();
    EXPECT_TRUE(yaw < 1.0 || yaw > 359.0) << yaw;
    EXPECT_EQ(report["battle"]["level"], 0);
    EXPECT_GE(report["battle"]["pieces"].get<int>(), 6);
    EXPECT_GT(report["battle"]["spawnPoints"].get<int>(), 0);
    EXPECT_LT(report["battle"]["piecesShown"].get<int>(), report["battle"]["pieces"].get<int>())
        << "pieces far ahead are hidden";
}

TEST(GameRun, HoldingAttackSwingsInPlaceWithTheWhooshOfTheFirstAndFifthSwings) {
    // The release at 5.1 lies past the end of the 5 second run, so the key stays held to the last
    // frame.
    const std::string folder = MakeTempFolder();
    const std::string timeline = WriteTimeline(
        folder, R"([{"t": 0.1, "press": "<Keyboard>/enter"}, {"t": 5.1, "release": "<Keyboard>/enter"}])");
    const RunResult run = RunKelm({"--headless", "--data-dir", folder, "--scene", "Level", "--level", "0",
                                   "--input", timeline, "--seconds", "5", "--seed", "7", "--report", "-"});
    ASSERT_EQ(run.status, 0) << run.err;
    const auto report = nlohmann::json::parse(run.out);
    const auto& position = report["hero"]["position"];
    EXPECT_NEAR(position[0].get<double>(), 0.0, 0.05);
    EXPECT_NEAR(position[2].get<double>(), 0.0, 0.05);
    // Counted because the volume check inside the loop would pass unnoticed if no whoosh had
    // sounded.
    int whooshes = 0;
    for (const auto& sound : report["sounds"]) {
        if (sound["clip"] != "sfxHammerWhoosh") continue;
        ++whooshes;
        EXPECT_NEAR(sound["volume"].get<double>(), 0.25, 1e-6);
    }
    EXPECT_GT(whooshes, 0) << "five seconds of attacks include the first or the fifth";
}

TEST(GameRun, AReplayOnAFixedSeedEndsInTheSameState) {
    const std::string folder = MakeTempFolder();
    const std::string timeline = WriteTimeline(folder, R"([
        {"t": 0.2, "value": "<Gamepad>/leftStick", "x": 0.6, "y": 0.8},
        {"t": 1.0, "press": "<Keyboard>/enter"}, {"t": 2.2, "release": "<Keyboard>/enter"},
        {"t": 2.3, "value": "<Gamepad>/leftStick", "x": -1, "y": 0.2},
        {"t": 3.0, "press": "<Keyboard>/b"}, {"t": 3.1, "release": "<Keyboard>/b"}])");
    // Each call takes a new data folder, so nothing saved by the first run can alter the second;
    // only the timeline file, which lies in a separate folder, is shared.
    auto run = [&] {
        const RunResult result =
            RunKelm({"--headless", "--data-dir", MakeTempFolder(), "--scene", "Level", "--level", "1",
                     "--input", timeline, "--seconds", "4", "--seed", "42", "--report", "-"});
        EXPECT_EQ(result.status, 0) << result.err;
        auto report = nlohmann::json::parse(result.out);
        return std::make_pair(report["hero"], report["sounds"]);
    };
    const auto first = run();
    const auto second = run();
    EXPECT_EQ(first.first, second.first) << "the hero's pose, state and counters";
    EXPECT_EQ(first.second, second.second) << "every cue, at the same game time";
    // Two runs in which the hero never moved would also compare equal, so this makes sure the
    // input took effect.
    EXPECT_NE(first.first["position"][2].get<double>(), 0.0) << "the run went somewhere";
}

}  // namespace
}  // namespace e2e
