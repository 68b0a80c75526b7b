/*
 * Checks that kelm is deterministic: the same arguments and seed must end in the same replay hash.
 * Each hash comes from a separate process with its own empty data folder, so runs can go side by
 * side on std::async threads while the test's thread plays one itself. The battle test also
 * requires a different hash for another seed, which a constant hash would fail.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <future>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "RunKelm.h"
#include "engine/core/AssetPath.h"

namespace e2e {
namespace {

// The replay hash of one headless bot run from an empty data folder.
std::string HashOf(std::vector<std::string> arguments, std::uint64_t seed) {
    // The vector is taken by value, so the caller can pass the same one to several runs.
    arguments.insert(arguments.end(), {"--headless", "--bot", "--offline", "--data-dir", MakeTempFolder(),
                                       "--seed", std::to_string(seed), "--report", "-"});
    const RunResult run = RunKelm(arguments);
    EXPECT_EQ(run.status, 0) << run.err;
    // Two failed runs would compare equal as empty strings, but the expectation above has already
    // failed the test.
    if (run.status != 0) return {};
    const auto report = nlohmann::json::parse(run.out);
    EXPECT_TRUE(report["replayHash"].is_string());
    EXPECT_EQ(report["replayHash"].get<std::string>().size(), 16u);
    return report["replayHash"];
}

// The first level of each layout the catalogue has.
std::map<int, int> FirstLevelOfEachLayout() {
    std::ifstream in(engine::AssetPath("levels/catalogue.json"));
    const auto catalogue = nlohmann::json::parse(in);
    std::map<int, int> levels;
    // emplace leaves an existing key alone, so the first level listed for a layout stays: layouts
    // 0, 0, 1 on levels 0, 1, 2 give {0: 0, 1: 2}.
    for (const auto& level : catalogue["levelConfig"]["levels"])
        levels.emplace(level["levelIndexEnv"].get<int>(), level["levelIndex"].get<int>());
    return levels;
}

TEST(ReplayRun, ABattleOfEachLayoutPlayedTwiceEndsInTheSameState) {
    const std::map<int, int> levels = FirstLevelOfEachLayout();
    ASSERT_FALSE(levels.empty());
    for (const auto& [layout, level] : levels) {
        const std::vector<std::string> battle = {"--scene",   "Level", "--level", std::to_string(level),
                                                 "--seconds", "40"};
        // Side by side: the runs share nothing but the binary.
        auto again = std::async(std::launch::async, HashOf, battle, 5);
        auto other = std::async(std::launch::async, HashOf, battle, 6);
        const std::string first = HashOf(battle, 5);
        EXPECT_EQ(again.get(), first) << "layout " << layout << ", level " << level;
        EXPECT_NE(other.get(), first) << "another seed plays another battle";
    }
}

TEST(ReplayRun, TheWholeGameFromAFirstLaunchPlayedTwiceEndsInTheSameState) {
    const std::vector<std::string> game = {"--seconds", "1500"};
    // std::launch::async starts the run at once; a deferred one would wait for get() and the two
    // would run one after the other.
    auto again = std::async(std::launch::async, HashOf, game, 1);
    EXPECT_EQ(HashOf(game, 1), again.get());
}

}  // namespace
}  // namespace e2e
