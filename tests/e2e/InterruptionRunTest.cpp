#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "RunKelm.h"

namespace e2e {
namespace {

using Json = nlohmann::json;

struct Step {
    double t;
    const char* kind;  // "window", "press" or "release"
    const char* what;
};

struct Case {
    const char* name;
    std::vector<Step> steps;
    bool pausedAtEnd;
    std::vector<std::string> outputOps;  // the whole output's "mute" and "unmute", in order
};

// A battle of the first level, the hero standing at the start, these events on top.
Json Play(const std::vector<Step>& steps) {
    const std::string folder = MakeTempFolder();
    Json timeline = Json::array();
    for (const Step& step : steps) timeline.push_back({{"t", step.t}, {step.kind, step.what}});
    const std::string file = folder + "/timeline.json";
    std::ofstream(file) << timeline.dump();
    const RunResult run = RunKelm({"--headless", "--offline", "--data-dir", folder, "--scene", "Level",
                                   "--level", "0", "--seconds", "5", "--input", file, "--report", "-"});
    EXPECT_EQ(run.status, 0) << run.err;
    return run.status == 0 ? Json::parse(run.out) : Json::object();
}

std::vector<std::string> OutputOps(const Json& report) {
    std::vector<std::string> ops;
    for (const Json& sound : report["sounds"]) {
        const std::string op = sound["op"];
        if (op == "mute" || op == "unmute") ops.push_back(op);
    }
    return ops;
}

// The player's attention leaving the game pauses the battle and silences it; coming back brings
// the sound, and the battle waits for the player's own resume (Escape). A pause already open
// takes no second one.
TEST(InterruptionRun, TurningAwayPausesAndSilencesTheBattleUntilThePlayerIsBack) {
    const std::vector<Case> cases = {
        {"focus lost", {{2.0, "window", "focus-lost"}}, true, {"mute"}},
        {"focus back",
         {{2.0, "window", "focus-lost"}, {3.0, "window", "focus-gained"}},
         true,
         {"mute", "unmute"}},
        {"back, then Escape resumes",
         {{2.0, "window", "focus-lost"},
          {3.0, "window", "focus-gained"},
          {3.5, "press", "<Keyboard>/escape"},
          {3.6, "release", "<Keyboard>/escape"}},
         false,
         {"mute", "unmute"}},
        {"minimised, then the focus too: one interruption",
         {{2.0, "window", "hidden"}, {2.5, "window", "focus-lost"}},
         true,
         {"mute"}},
        {"the pad unplugged", {{2.0, "window", "pad-removed"}}, true, {}},
        {"over an open pause, one Escape still resumes",
         {{1.0, "press", "<Keyboard>/escape"},
          {1.1, "release", "<Keyboard>/escape"},
          {2.0, "window", "focus-lost"},
          {2.5, "window", "focus-gained"},
          {3.0, "press", "<Keyboard>/escape"},
          {3.1, "release", "<Keyboard>/escape"}},
         false,
         {"mute", "unmute"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Json report = Play(c.steps);
        ASSERT_FALSE(report.empty());
        EXPECT_EQ(report["panels"]["pause"].get<bool>(), c.pausedAtEnd);
        EXPECT_EQ(OutputOps(report), c.outputOps);
    }
}

// Every back key a player may reach for pauses the battle and closes the pause again; the pad's
// start pauses, and its back buttons close the pause.
TEST(InterruptionRun, EveryBackKeyPausesTheBattleAndClosesThePause) {
    struct Keys {
        const char* pause;
        const char* resume;
    };
    for (const Keys keys :
         {Keys{"<Keyboard>/escape", "<Keyboard>/escape"}, Keys{"<Keyboard>/back", "<Keyboard>/back"},
          Keys{"<Gamepad>/select", "<Gamepad>/select"}, Keys{"<Gamepad>/start", "<Gamepad>/buttonEast"}}) {
        SCOPED_TRACE(keys.pause);
        const Step press{1.0, "press", keys.pause};
        const Step release{1.1, "release", keys.pause};
        EXPECT_TRUE(Play({press, release})["panels"]["pause"].get<bool>());
        EXPECT_FALSE(Play({press,
                           release,
                           {2.0, "press", keys.resume},
                           {2.1, "release", keys.resume}})["panels"]["pause"]
                         .get<bool>());
    }
}

}  // namespace
}  // namespace e2e
