/*
 * Tests the program through its command line: RunKelm takes the arguments and gives back the exit
 * status and both output streams. A good run ends with status 0 and, with "--report -", prints a
 * JSON report on standard output; bad input ends with status 2 and an explanation on standard
 * error. Timelines are written to a temporary folder and closed before the run that reads them.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "RunKelm.h"

namespace e2e {
namespace {

TEST(CommandLine, AHeadlessDemoRunReportsFramesAndGameTime) {
    const RunResult run = RunKelm({"--headless", "--scene", "Demo", "--frames", "120", "--report", "-"});
    // Stops here on failure, because parsing output that holds no report would throw.
    ASSERT_EQ(run.status, 0) << run.err;
    const auto report = nlohmann::json::parse(run.out);
    EXPECT_EQ(report["scene"], "Demo");
    EXPECT_EQ(report["frames"], 120);
    // 120 frames in 2.0 s means a default step of 1/60 s. The comparison allows a few units in the
    // last place, so real drift fails.
    EXPECT_DOUBLE_EQ(report["gameTime"].get<double>(), 2.0);
    // Wall time and frame times depend on the machine, so their type is checked and not their
    // value.
    EXPECT_TRUE(report["wallSeconds"].is_number());
    EXPECT_GE(report["stats"]["objects"].get<int>(), 1);
    EXPECT_TRUE(report["stats"]["frameMicros"]["median"].is_number());
    EXPECT_TRUE(report["stats"]["frameMicros"]["p99"].is_number());
}

TEST(CommandLine, SecondsAndFixedStepDecideTheFrameCount) {
    const RunResult run =
        RunKelm({"--headless", "--scene", "Demo", "--seconds", "1", "--fixed-dt", "0.02", "--report", "-"});
    ASSERT_EQ(run.status, 0) << run.err;
    // 1 s / 0.02 s = 50. The step has no exact binary form, yet rounding must not make it 49 or
    // 51.
    EXPECT_EQ(nlohmann::json::parse(run.out)["frames"], 50);
}

// A pause stops game time, not the run: the script's keys still come, and the run still ends.
TEST(CommandLine, APausedBattleStillTakesTheScriptsKeysAndTheRunEnds) {
    const std::string folder = MakeTempFolder();
    // Both plays share the folder, so the second overwrites keys.json and runs on the data
    // directory the first one used. A failed run gives an empty object, which the callers'
    // ASSERT_FALSE catches.
    const auto play = [&](const std::string& timeline) {
        const std::string file = folder + "/keys.json";
        std::ofstream(file) << timeline;
        const RunResult run = RunKelm({"--headless", "--offline", "--data-dir", folder, "--scene", "Level",
                                       "--level", "0", "--seconds", "3", "--input", file, "--report", "-"});
        EXPECT_EQ(run.status, 0) << run.err;
        return run.status == 0 ? nlohmann::json::parse(run.out) : nlohmann::json::object();
    };
    const std::string pause =
        R"({"t": 1, "press": "<Keyboard>/escape"}, {"t": 1.1, "release": "<Keyboard>/escape"})";
    const std::string resume =
        R"({"t": 2, "press": "<Keyboard>/escape"}, {"t": 2.1, "release": "<Keyboard>/escape"})";
    const auto paused = play("[" + pause + "]");
    ASSERT_FALSE(paused.empty());
    EXPECT_EQ(paused["panels"]["pause"], true);
    // The run lasts 3 s, but game time stops at the pause at 1 s. The tolerance of 0.05 is three
    // frames of 1/60 s.
    EXPECT_NEAR(paused["gameTime"].get<double>(), 1.0, 0.05);
    const auto resumed = play("[" + pause + ", " + resume + "]");
    ASSERT_FALSE(resumed.empty());
    EXPECT_EQ(resumed["panels"]["pause"], false);
    // One second before the pause plus one from 2 to 3 makes 2.0. Timeline times count the run and
    // not game time, or the second Escape would never come.
    EXPECT_NEAR(resumed["gameTime"].get<double>(), 2.0, 0.05);
}

TEST(CommandLine, BadInputGetsOneLineOnStandardErrorAndStatusTwo) {
    const std::string folder = MakeTempFolder();
    // Some cases are less plain: --frames and --seconds are accepted alone but not together; 1e400
    // exceeds a double; 18446744073709551616 is 2^64, one more than 64 unsigned bits hold.
    // /dev/null is no directory, so no folder can be made under it, and /dev/zero never ends, so
    // reading it to its end would hang.
    const std::vector<std::vector<std::string>> cases = {
        {"--no-such-option"},
        {"--headless", "--scene", "Nowhere"},
        {"--headless", "--frames", "-3"},
        {"--headless", "--frames", "2", "--seconds", "1"},
        {"--headless", "--size", "big"},
        {"--headless", "--input", folder + "/missing.json"},
        {"--headless", "--screenshot", "shot.jpg"},
        // Numbers that are not finite, do not fit their type, or leave their bounds.
        {"--headless", "--seconds", "nan"},
        {"--headless", "--seconds", "1e400"},
        {"--headless", "--fixed-dt", "nan"},
        {"--headless", "--frames", "99999999999999999999"},
        {"--headless", "--frames", "1.5"},
        {"--headless", "--seed", "-1"},
        {"--headless", "--seed", "18446744073709551616"},
        {"--headless", "--scene", "Level", "--level", "99999999999"},
        {"--headless", "--data-dir", folder, "--scene", "Level", "--frames", "1", "--level", "50"},
        {"--headless", "--data-dir", "/dev/null/save"},
        {"--headless", "--input", "/dev/zero"},
    };
    for (const auto& arguments : cases) {
        const RunResult run = RunKelm(arguments);
        EXPECT_EQ(run.status, 2) << arguments.back();
        // Counts line ends, so the message must be a single line that ends in a newline.
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
        EXPECT_TRUE(run.out.empty()) << run.out;
    }
}

TEST(CommandLine, AMalformedInputTimelineIsBadInput) {
    const std::string folder = MakeTempFolder();
    const std::string file = folder + "/timeline.json";
    FILE* out = std::fopen(file.c_str(), "w");
    std::fputs(R"([{"t": 1, "press": "<Keyboard>/w"}, {"press": "<Keyboard>/s"}])", out);
    std::fclose(out);
    const RunResult run = RunKelm({"--headless", "--input", file, "--frames", "1"});
    EXPECT_EQ(run.status, 2);
    // Events count from 0: the second one, which has no "t", is event 1.
    EXPECT_NE(run.err.find("event 1"), std::string::npos) << run.err;
}

// 1e400 is well-formed JSON but beyond a double's largest value, about 1.8e308. The message must
// give the file and line, where the test above looks for the event's index.
TEST(CommandLine, ANumberNoTypeCanHoldInATimelineNamesTheFileAndLine) {
    const std::string folder = MakeTempFolder();
    const std::string file = folder + "/huge.json";
    std::ofstream(file) << R"([{"t": 1e400, "press": "<Keyboard>/w"}])";
    const RunResult run = RunKelm({"--headless", "--input", file, "--frames", "1"});
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find(file), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("line 1"), std::string::npos) << run.err;
}

}  // namespace
}  // namespace e2e
