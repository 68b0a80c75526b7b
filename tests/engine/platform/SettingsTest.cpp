#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "engine/core/ContentError.h"
#include "engine/platform/Settings.h"
#include "tests/engine/platform/TempFolder.h"

namespace {

using engine::Settings;

void Write(const std::filesystem::path& file, const std::string& text) {
    std::ofstream(file) << text;
}

TEST(Settings, AMissingFileGivesTheBuiltInValues) {
    kelm_test::TempFolder folder;
    const Settings s = Settings::Load(folder.Path() / "settings.json");
    EXPECT_FALSE(s.bannerAdUnit.empty());
    EXPECT_NE(s.interstitialWinAdUnit, s.interstitialLoseAdUnit);
    // The shop pays thunder for a reward type containing "Thunder", lightning otherwise.
    EXPECT_NE(s.Unit(s.rewardedThunderAdUnit).rewardType.find("Thunder"), std::string::npos);
    EXPECT_EQ(s.Unit(s.rewardedLightningAdUnit).rewardType.find("Thunder"), std::string::npos);
    EXPECT_FALSE(s.saveLibraryName.empty());
    EXPECT_EQ(s.Unit("unknown-unit").fillRate, 1.0f);
}

TEST(Settings, TheFileOverridesOnlyWhatItNames) {
    kelm_test::TempFolder folder;
    const auto file = folder.Path() / "settings.json";
    Write(file, R"({"links": {"socialHost": "social.test"},
                   "ads": {"bannerAdUnit": "top-1", "units": {"top-1": {"fillRate": 0.25}, "r": {"rewardType": "ThunderPack", "rewardAmount": 3}}},
                   "save": {"libraryName": "Kelm.Save"}})");
    const Settings s = Settings::Load(file);
    const Settings defaults = Settings::Defaults();
    EXPECT_EQ(s.socialHost, "social.test");
    EXPECT_EQ(s.microblogHost, defaults.microblogHost);
    EXPECT_EQ(s.bannerAdUnit, "top-1");
    EXPECT_EQ(s.Unit("top-1").fillRate, 0.25f);
    EXPECT_EQ(s.Unit("top-1").loadSeconds, 0.5f);  // the rest of the unit keeps its defaults
    EXPECT_EQ(s.Unit("r").rewardType, "ThunderPack");
    EXPECT_EQ(s.Unit("r").rewardAmount, 3.0);
    EXPECT_EQ(s.Unit(defaults.rewardedRevivalAdUnit).rewardType,
              defaults.Unit(defaults.rewardedRevivalAdUnit).rewardType);
    EXPECT_EQ(s.saveLibraryName, "Kelm.Save");
}

TEST(Settings, AMalformedFileIsAClearError) {
    struct Case {
        const char* text;
        const char* path;
        const char* problem;
    };
    const Case cases[] = {
        {R"({"links": {"socialHost": "a",})", "/", "malformed JSON"},
        {R"([1, 2])", "/", "expected an object"},
        {R"({"links": {"socialHost": 7}})", "/links/socialHost", "expected a string"},
        {R"({"link": {}})", "/link", "unknown setting"},
        {R"({"ads": {"bannerAdunit": "x"}})", "/ads/bannerAdunit", "unknown setting"},
        {R"({"ads": {"units": {"u": {"fillRate": 1.5}}}})", "/ads/units/u/fillRate",
         "expected a number from 0"},
        {R"({"ads": {"units": {"u": {"loadSeconds": "soon"}}}})", "/ads/units/u/loadSeconds",
         "expected a number"},
        {R"({"save": {"libraryName": ""}})", "/save/libraryName", "must not be empty"},
    };
    kelm_test::TempFolder folder;
    const auto file = folder.Path() / "settings.json";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Write(file, c.text);
        try {
            Settings::Load(file);
            ADD_FAILURE() << "accepted";
        } catch (const engine::ContentError& error) {
            EXPECT_EQ(error.File(), file.string());
            EXPECT_EQ(error.JsonPath().empty() ? "/" : error.JsonPath(), c.path);
            EXPECT_NE(std::string(error.what()).find(c.problem), std::string::npos) << error.what();
        }
    }
}

TEST(Settings, LiveInTheXdgConfigFolderNeverWithTheSaves) {
    const char* savedXdg = std::getenv("XDG_CONFIG_HOME");
    const char* savedHome = std::getenv("HOME");
    const std::string xdg = savedXdg ? savedXdg : "";
    const std::string home = savedHome ? savedHome : "";
    struct Case {
        const char* xdg;  // nullptr: unset
        const char* home;
        const char* expected;
    };
    const Case cases[] = {
        {"/cfg", "/home/p", "/cfg/kelm"},
        {nullptr, "/home/p", "/home/p/.config/kelm"},
        {"relative/cfg", "/home/p", "/home/p/.config/kelm"},  // relative paths are to be ignored
        {nullptr, nullptr, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        c.xdg ? setenv("XDG_CONFIG_HOME", c.xdg, 1) : unsetenv("XDG_CONFIG_HOME");
        c.home ? setenv("HOME", c.home, 1) : unsetenv("HOME");
        EXPECT_EQ(Settings::ConfigFolder().string(), c.expected);
    }
    setenv("XDG_CONFIG_HOME", "/cfg", 1);
    EXPECT_EQ(Settings::File().string(), "/cfg/kelm/settings.json");
    savedXdg ? setenv("XDG_CONFIG_HOME", xdg.c_str(), 1) : unsetenv("XDG_CONFIG_HOME");
    savedHome ? setenv("HOME", home.c_str(), 1) : unsetenv("HOME");
}

TEST(Settings, AChosenFileReplacesTheConfigFolderOne) {
    Settings::SetFile("/elsewhere/mine.json");
    EXPECT_EQ(Settings::File(), "/elsewhere/mine.json");
    Settings::SetFile({});
    EXPECT_EQ(Settings::File().filename(), Settings::ConfigFolder().empty() ? "" : "settings.json");
}

}  // namespace
