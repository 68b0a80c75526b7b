/*
 * Checks how settings are loaded from JSON, refused with an error that names the place, written
 * back and found on disk. Tests that read or write do so in a temporary folder of their own, going
 * through Settings::Load and Settings::Write. The chosen file, the current settings and the
 * environment variables belong to the whole process, so tests that change them put them back as
 * their last step, and tests that follow in the same process depend on that.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "engine/core/ContentError.h"
#include "engine/platform/Settings.h"
#include "tests/engine/platform/TempFolder.h"

namespace {

using engine::Settings;

// The stream is a temporary that closes at the end of the statement, so the text is on disk before
// the next Load. Opening truncates, so a second call replaces the first text; the folder must
// already exist.
void Write(const std::filesystem::path& file, const std::string& text) {
    std::ofstream(file) << text;
}

TEST(Settings, AMissingFileGivesTheBuiltInValuesAndTheFileOverridesThem) {
    kelm_test::TempFolder folder;
    const auto file = folder.Path() / "settings.json";
    // Nothing has been written yet, so this Load meets a missing file.
    EXPECT_EQ(Settings::Load(file).saveLibraryName, Settings::Defaults().saveLibraryName);
    // Without this, the comparisons with the default would also hold if both names were empty.
    EXPECT_FALSE(Settings::Defaults().saveLibraryName.empty());
    Write(file, R"({"save": {"libraryName": "Kelm.Save"}})");
    EXPECT_EQ(Settings::Load(file).saveLibraryName, "Kelm.Save");
    // An empty object is valid. The name read a moment ago must not linger from the previous Load.
    Write(file, R"({})");
    EXPECT_EQ(Settings::Load(file).saveLibraryName, Settings::Defaults().saveLibraryName);
}

TEST(Settings, AFileOfAnEarlierBuildStillLoadsAndItsRetiredSectionsAreLeftAside) {
    kelm_test::TempFolder folder;
    const auto file = folder.Path() / "settings.json";
    Write(file, R"({"save": {"libraryName": "Kelm.Save"}, "links": {"rate": "x"}, "ads": {"units": {}}})");
    // Capturing has to start before Load, which prints the notices while it reads; fetching the
    // text ends the capture.
    testing::internal::CaptureStderr();
    EXPECT_EQ(Settings::Load(file).saveLibraryName, "Kelm.Save");
    const std::string notice = testing::internal::GetCapturedStderr();
    EXPECT_NE(notice.find("/links: no longer read"), std::string::npos) << notice;
    EXPECT_NE(notice.find("/ads: no longer read"), std::string::npos) << notice;
}

TEST(Settings, AMalformedFileIsAClearError) {
    struct Case {
        const char* text;
        // A JSON pointer to the faulty value, with "/" standing for the document as a whole.
        const char* path;
        const char* problem;
    };
    // Unknown keys are refused at the top level ("sav") as well as inside a section ("library"),
    // unlike the retired sections, which pass with a notice.
    const Case cases[] = {
        {R"({"save": {"libraryName": "a",})", "/", "malformed JSON"},
        {R"([1, 2])", "/", "expected an object"},
        {R"({"save": {"libraryName": 7}})", "/save/libraryName", "expected a string"},
        {R"({"sav": {}})", "/sav", "unknown setting"},
        {R"({"save": {"library": "x"}})", "/save/library", "unknown setting"},
        {R"({"save": {"libraryName": ""}})", "/save/libraryName", "must not be empty"},
        {R"({"preferences": {"musicVolume": 1.5}})", "/preferences/musicVolume", "must lie in [0, 1]"},
        {R"({"preferences": {"effectsVolume": "loud"}})", "/preferences/effectsVolume", "expected a number"},
        {R"({"preferences": {"leftHanded": 1}})", "/preferences/leftHanded", "expected true or false"},
        {R"({"preferences": {"buttonScale": 0.1}})", "/preferences/buttonScale", "must lie in [0.6, 1.5]"},
        {R"({"preferences": {"shake": true}})", "/preferences/shake", "unknown setting"},
        {R"({"preferences": []})", "/preferences", "expected an object"},
    };
    kelm_test::TempFolder folder;
    const auto file = folder.Path() / "settings.json";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Write(file, c.text);
        try {
            Settings::Load(file);
            // Reached only when Load accepted the text. ADD_FAILURE does not leave the test, so
            // the remaining cases still run.
            ADD_FAILURE() << "accepted";
        } catch (const engine::ContentError& error) {
            EXPECT_EQ(error.File(), file.string());
            // The root may be reported as an empty path, which is turned into "/" to match the
            // table.
            EXPECT_EQ(error.JsonPath().empty() ? "/" : error.JsonPath(), c.path);
            EXPECT_NE(std::string(error.what()).find(c.problem), std::string::npos) << error.what();
        }
    }
}

TEST(Settings, PreferencesRoundTripAndAFileWithoutThemGivesTheDefaults) {
    kelm_test::TempFolder folder;
    // The folder "sub" does not exist yet, so Write has to create it.
    const auto file = folder.Path() / "sub" / "settings.json";
    Settings settings = Settings::Defaults();
    EXPECT_EQ(settings.preferences, engine::Preferences{});
    settings.preferences = {0.3f, 0.7f, true, true, false, 1.2f};
    std::string error;
    ASSERT_TRUE(settings.Write(file, error)) << error;  // makes the missing folder too
    // A successful write leaves no ".tmp" file beside the real one.
    EXPECT_FALSE(std::filesystem::exists(file.string() + ".tmp"));
    const Settings loaded = Settings::Load(file);
    EXPECT_EQ(loaded.preferences, settings.preferences);
    EXPECT_EQ(loaded.saveLibraryName, Settings::Defaults().saveLibraryName);
    // Only what differs from the build is written for the save; a chosen name is kept.
    EXPECT_EQ(settings.ToText().find("\"save\""), std::string::npos);
    settings.saveLibraryName = "Kelm.Save";
    EXPECT_EQ(Settings::Parse(settings.ToText(), "t").saveLibraryName, "Kelm.Save");
    // A file of an earlier build (no preferences) and a partial section both fill in defaults.
    Write(file, R"({"save": {"libraryName": "Kelm.Save"}})");
    EXPECT_EQ(Settings::Load(file).preferences, engine::Preferences{});
    Write(file, R"({"preferences": {"leftHanded": true}})");
    // Only one field differs from the defaults, so the comparison also proves that the keys left
    // out were filled in.
    engine::Preferences partial;
    partial.leftHanded = true;
    EXPECT_EQ(Settings::Load(file).preferences, partial);
}

TEST(Settings, AChangeAppliesAtOnceAndIsStoredButABrokenFileIsNeverOverwritten) {
    kelm_test::TempFolder folder;
    const auto file = folder.Path() / "settings.json";
    // The file is chosen first so that ChangePreferences stores into the temporary folder and not
    // into the user's own settings.
    Settings::SetFile(file);
    Settings::SetCurrent(Settings::Defaults());
    // Read after SetCurrent, so that the rise seen below can only come from ChangePreferences.
    const unsigned before = Settings::Revision();
    engine::Preferences quiet;
    quiet.musicVolume = 0.25f;
    std::string error;
    ASSERT_TRUE(Settings::ChangePreferences(quiet, error)) << error;
    EXPECT_EQ(Settings::Current().preferences.musicVolume, 0.25f);
    EXPECT_GT(Settings::Revision(), before);
    EXPECT_EQ(Settings::Load(file).preferences, quiet);

    // The text stops in the middle of a value, so it cannot be parsed.
    const std::string broken = R"({"preferences": {"musicVolume": )";
    Write(file, broken);
    quiet.musicVolume = 0.5f;
    // Storing fails, yet the new volume still takes effect in memory; the two outcomes are checked
    // separately.
    EXPECT_FALSE(Settings::ChangePreferences(quiet, error));
    EXPECT_NE(error.find("left as it is"), std::string::npos) << error;
    EXPECT_EQ(Settings::Current().preferences.musicVolume, 0.5f);  // the run keeps it
    std::ifstream in(file);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), broken);
    Settings::SetFile({});
    Settings::SetCurrent(Settings::Defaults());
}

TEST(Settings, LiveInTheXdgConfigFolderNeverWithTheSaves) {
    const char* savedXdg = std::getenv("XDG_CONFIG_HOME");
    const char* savedHome = std::getenv("HOME");
    // The text is copied because a later setenv or unsetenv may invalidate what getenv returned.
    // Afterwards the pointers only tell whether the variable was set at all.
    const std::string xdg = savedXdg ? savedXdg : "";
    const std::string home = savedHome ? savedHome : "";
    struct Case {
        const char* xdg;  // nullptr: unset
        const char* home;
        const char* expected;
    };
    // An absolute XDG folder wins over HOME, HOME comes next, and with neither there is no folder
    // at all.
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
    // A variable that was absent is removed again, since setting it to an empty string would not
    // be the same state.
    savedXdg ? setenv("XDG_CONFIG_HOME", xdg.c_str(), 1) : unsetenv("XDG_CONFIG_HOME");
    savedHome ? setenv("HOME", home.c_str(), 1) : unsetenv("HOME");
}

TEST(Settings, AChosenFileReplacesTheConfigFolderOne) {
    Settings::SetFile("/elsewhere/mine.json");
    EXPECT_EQ(Settings::File(), "/elsewhere/mine.json");
    // An empty path withdraws the choice, and File() goes back to the config folder.
    Settings::SetFile({});
    // Without a config folder File() has no name to give, so the expected name depends on the
    // environment of the run.
    EXPECT_EQ(Settings::File().filename(), Settings::ConfigFolder().empty() ? "" : "settings.json");
}

}  // namespace
