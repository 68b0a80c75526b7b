#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "RunKelm.h"

namespace e2e {
namespace {

using Json = nlohmann::json;

// The runs of a test keep their settings in a folder of their own, never the user's.
class ControlsRun : public ::testing::Test {
protected:
    ControlsRun() {
        if (const char* saved = std::getenv("XDG_CONFIG_HOME")) saved_ = saved;
        setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    }
    ~ControlsRun() override {
        saved_.empty() ? unsetenv("XDG_CONFIG_HOME") : setenv("XDG_CONFIG_HOME", saved_.c_str(), 1);
    }

    // Plays `timeline` from the scene with --seconds; the report, or an empty object.
    Json Play(const Json& timeline, double seconds, std::vector<std::string> scene = {"--scene", "Menu"},
              RunResult* result = nullptr) {
        const std::string file = folder + "/input.json";
        std::ofstream(file) << timeline.dump();
        std::vector<std::string> arguments{"--headless", "--offline", "--data-dir", folder};
        arguments.insert(arguments.end(), scene.begin(), scene.end());
        for (const std::string& more :
             {std::string("--seconds"), std::to_string(seconds), std::string("--input"), file,
              std::string("--report"), std::string("-")}) {
            arguments.push_back(more);
        }
        const RunResult run = RunKelm(arguments);
        if (result != nullptr) *result = run;
        EXPECT_EQ(run.status, 0) << run.err;
        return run.status == 0 ? Json::parse(run.out) : Json::object();
    }
    Json Bindings() const {
        std::ifstream in(config + "/kelm/bindings.json");
        std::stringstream text;
        text << in.rdbuf();
        return in ? Json::parse(text.str()) : Json();
    }
    // The hero's state after a tap of `key` two seconds into the first level.
    std::string StateAfter(const std::string& key) {
        const Json report = Play(Json::array({{{"t", 2.0}, {"press", key}}, {{"t", 2.1}, {"release", key}}}),
                                 2.6, {"--scene", "Level", "--level", "0"});
        return report.empty() ? "" : report["hero"]["state"].get<std::string>();
    }

    std::string folder = MakeTempFolder();
    std::string config = MakeTempFolder();

private:
    std::string saved_;
};

void Tap(Json& timeline, double t, const std::string& key) {
    timeline.push_back({{"t", t}, {"press", key}});
    timeline.push_back({{"t", t + 0.1}, {"release", key}});
}

TEST_F(ControlsRun, ARebindingIsRefusedOnATakenKeyPlaysAtOnceAndHoldsAfterARestart) {
    Json timeline = Json::array();
    timeline.push_back({{"t", 0.5}, {"click", "Menu/ControlsButton"}});
    // Fire on HitGround's key: refused, nothing written.
    timeline.push_back({{"t", 1.0}, {"click", "Menu/Controls/Panel/List/Fire/Key"}});
    Tap(timeline, 1.3, "<Keyboard>/b");
    // Throw on T; Escape while it waits cancels, so a second wait is needed.
    timeline.push_back({{"t", 1.8}, {"click", "Menu/Controls/Panel/List/Throw/Key"}});
    Tap(timeline, 2.1, "<Keyboard>/escape");
    timeline.push_back({{"t", 2.5}, {"click", "Menu/Controls/Panel/List/Throw/Key"}});
    Tap(timeline, 2.8, "<Keyboard>/t");
    // Escape closes the panel, with the keys' focus back on the first level: Enter starts it,
    // and T throws in the battle.
    Tap(timeline, 3.3, "<Keyboard>/escape");
    Tap(timeline, 4.2, "<Keyboard>/enter");
    Tap(timeline, 7.0, "<Keyboard>/t");
    const Json report = Play(timeline, 7.5);
    ASSERT_FALSE(report.empty());
    EXPECT_EQ(report["scene"], "Level");
    EXPECT_EQ(report["hero"]["state"], "Throw");
    EXPECT_EQ(Bindings(), Json::parse(R"({"bindings": {"Throw": {"Keyboard": "<Keyboard>/t"}}})"));

    // A new run reads it: T throws, Space (the asset's key) no longer does.
    EXPECT_EQ(StateAfter("<Keyboard>/t"), "Throw");
    EXPECT_NE(StateAfter("<Keyboard>/space"), "Throw");

    // DEFAULTS writes no overrides, and Space throws again.
    Play(Json::array({{{"t", 0.5}, {"click", "Menu/ControlsButton"}},
                      {{"t", 1.0}, {"click", "Menu/Controls/Panel/Defaults"}}}),
         1.5);
    EXPECT_EQ(Bindings(), Json::parse(R"({"bindings": {}})"));
    EXPECT_EQ(StateAfter("<Keyboard>/space"), "Throw");
}

TEST_F(ControlsRun, ABrokenBindingsFileIsNamedThePlayStaysOnTheDefaultsAndTheFileIsKept) {
    std::filesystem::create_directories(config + "/kelm");
    const std::string broken = R"({"bindings": {"Fire": {"Keyboard": "<Keyboard>/space"}}})";
    std::ofstream(config + "/kelm/bindings.json") << broken;
    RunResult run;
    const Json report = Play(Json::array({{{"t", 2.0}, {"press", "<Keyboard>/space"}}}), 2.6,
                             {"--scene", "Level", "--level", "0"}, &run);
    ASSERT_FALSE(report.empty());
    EXPECT_NE(run.err.find("bindings.json"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("Fire and Throw would both be <Keyboard>/space"), std::string::npos) << run.err;
    EXPECT_EQ(report["hero"]["state"], "Throw");
    std::ifstream in(config + "/kelm/bindings.json");
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), broken);
}

TEST_F(ControlsRun, BackOnTheMenuAsksBeforeLeavingAndLeaveEndsTheRunNormally) {
    // Escape opens the prompt and a second Escape stays: the LEAVE clicked after it is not shown.
    Json stay = Json::array();
    Tap(stay, 0.5, "<Keyboard>/escape");
    Tap(stay, 1.0, "<Keyboard>/escape");
    stay.push_back({{"t", 1.5}, {"click", "Menu/QuitPrompt/Panel/Leave"}});
    const Json stayed = Play(stay, 2.0);
    ASSERT_FALSE(stayed.empty());
    EXPECT_FALSE(stayed.contains("quitRequested"));
    EXPECT_DOUBLE_EQ(stayed["gameTime"].get<double>(), 2.0);

    // Escape, then LEAVE by the keys: the run ends there with status 0 and its report.
    Json leave = Json::array();
    Tap(leave, 0.5, "<Keyboard>/escape");
    Tap(leave, 1.0, "<Keyboard>/rightArrow");
    Tap(leave, 1.4, "<Keyboard>/enter");
    const Json left = Play(leave, 30.0);
    ASSERT_FALSE(left.empty());
    EXPECT_EQ(left["quitRequested"], true);
    EXPECT_EQ(left["scene"], "Menu");
    EXPECT_LT(left["gameTime"].get<double>(), 2.0);
}

}  // namespace
}  // namespace e2e
