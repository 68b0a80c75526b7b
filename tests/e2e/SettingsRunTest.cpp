#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>

#include "RunKelm.h"

namespace e2e {
namespace {

using Json = nlohmann::json;

// The settings file of these runs lives in a folder of their own, never the tester's.
class SettingsRun : public testing::Test {
protected:
    void SetUp() override {
        if (const char* saved = std::getenv("XDG_CONFIG_HOME")) saved_ = saved;
        config_ = MakeTempFolder();
        data_ = MakeTempFolder();
        setenv("XDG_CONFIG_HOME", config_.c_str(), 1);
    }
    void TearDown() override {
        saved_ ? setenv("XDG_CONFIG_HOME", saved_->c_str(), 1) : unsetenv("XDG_CONFIG_HOME");
    }

    // Plays a scene for that long with the timeline's events; the report, and standard error.
    Json Run(const std::string& scene, double seconds, const Json& timeline, std::string* err = nullptr) {
        const std::string file = data_ + "/timeline.json";
        std::ofstream(file) << timeline.dump();
        std::vector<std::string> arguments{
            "--headless", "--data-dir", data_, "--scene", scene, "--seconds", std::to_string(seconds),
            "--report",   "-"};
        if (scene == "Level") arguments.insert(arguments.end(), {"--level", "0"});
        if (!timeline.empty()) arguments.insert(arguments.end(), {"--input", file});
        const RunResult run = RunKelm(arguments);
        EXPECT_EQ(run.status, 0) << run.err;
        if (err != nullptr) *err = run.err;
        return run.status == 0 ? Json::parse(run.out) : Json::object();
    }
    Json Stored() const {
        std::ifstream in(config_ + "/kelm/settings.json");
        return in ? Json::parse(in)["preferences"] : Json();
    }

    std::optional<std::string> saved_;
    std::string config_;
    std::string data_;
};

Json Click(double t, const std::string& path) {
    return {{"t", t}, {"click", path}};
}

// The sound calls of a report of one kind.
std::vector<Json> Sounds(const Json& report, const std::string& op) {
    std::vector<Json> found;
    for (const Json& event : report["sounds"]) {
        if (event["op"] == op) found.push_back(event);
    }
    return found;
}

TEST_F(SettingsRun, ChangesFromTheMenuAndThePausePanelTakeEffectAtOnceAndLastAfterARestart) {
    // The menu: the music two steps down, then Escape closes the screen.
    const std::string rows = "Menu/Settings/Panel/Rows/";
    std::string err;
    const Json menu = Run("Menu", 1.6,
                          Json::array({Click(0.3, "Menu/SettingsButton"),
                                       Click(0.5, rows + "Music/Down"),
                                       Click(0.6, rows + "Music/Down"),
                                       {{"t", 0.9}, {"press", "<Keyboard>/escape"}},
                                       {{"t", 1.0}, {"release", "<Keyboard>/escape"}},
                                       Click(1.2, rows + "Music/Down")}),
                          &err);
    const std::vector<Json> gains = Sounds(menu, "gain");
    ASSERT_EQ(gains.size(), 2u) << menu["sounds"].dump();
    EXPECT_EQ(gains.back()["player"], "music");
    EXPECT_NEAR(gains.back()["volume"].get<double>(), 0.8, 1e-4);
    EXPECT_NE(err.find("\"" + rows + "Music/Down\" takes no click now"), std::string::npos) << err;
    EXPECT_NEAR(Stored()["musicVolume"].get<double>(), 0.8, 1e-6);

    // A battle: the stored volume from the start; the pause panel's settings move the controls
    // while time stands still.
    const Json defaultControls = Run("Level", 0.5, Json::array())["controls"];
    const std::string pause = "BattleUI/Pause/";
    const Json battle = Run("Level", 2.0,
                            Json::array({Click(0.8, "BattleUI/HUD/Pause"),
                                         Click(1.0, pause + "Panel/Settings"),
                                         Click(1.2, pause + "Settings/Panel/Rows/LeftHanded/Up"),
                                         Click(1.3, pause + "Settings/Panel/Rows/Stick/Up"),
                                         Click(1.4, pause + "Settings/Panel/Rows/ButtonSize/Up"),
                                         {{"t", 1.7}, {"press", "<Keyboard>/escape"}},
                                         {{"t", 1.75}, {"release", "<Keyboard>/escape"}}}));
    const std::vector<Json> plays = Sounds(battle, "play");
    ASSERT_FALSE(plays.empty());
    EXPECT_EQ(plays.front()["clip"], "music");
    EXPECT_NEAR(plays.front()["volume"].get<double>(), 0.6 * 0.8, 1e-4);  // the scene's 0.6 under the gain
    // Escape closed the settings only: the pause panel is still up and time still stopped.
    EXPECT_EQ(battle["panels"]["pause"], true);
    EXPECT_LT(battle["gameTime"].get<double>(), 0.85);
    const Json& controls = battle["controls"];
    for (const char* control : {"Stick", "Attack", "Slam"}) {
        SCOPED_TRACE(control);
        EXPECT_NEAR(controls[control]["anchorX"].get<double>(),
                    1.0 - defaultControls[control]["anchorX"].get<double>(), 1e-6);
    }
    EXPECT_EQ(defaultControls["Stick"]["floating"], true);
    EXPECT_EQ(controls["Stick"]["floating"], false);
    EXPECT_NEAR(controls["Attack"]["size"][0].get<double>(),
                defaultControls["Attack"]["size"][0].get<double>() * 1.2, 0.5);

    // A new start reads the same file.
    const Json again = Run("Level", 0.5, Json::array());
    EXPECT_EQ(again["controls"], controls);
    EXPECT_NEAR(Sounds(again, "play").front()["volume"].get<double>(), 0.48, 1e-4);
    const Json stored = Stored();
    EXPECT_EQ(stored["leftHanded"], true);
    EXPECT_EQ(stored["floatingStick"], false);
    EXPECT_NEAR(stored["buttonScale"].get<double>(), 1.2, 1e-6);
}

}  // namespace
}  // namespace e2e
