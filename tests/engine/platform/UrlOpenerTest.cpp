/*
 * Covers which links are accepted, how they are recorded, and how they reach an external launcher.
 * A world without video starts in record mode, where links end up in the report; the launch test
 * switches the mode and puts a small script in the launcher's place, whose output file shows the
 * arguments it received.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/Report.h"
#include "engine/core/World.h"
#include "engine/platform/UrlOpener.h"
#include "tests/engine/platform/TempFolder.h"

namespace {

using engine::UrlOpener;

TEST(UrlOpener, AcceptsLinksWithASchemeOnly) {
    const std::pair<const char*, bool> cases[] = {
        {"https://a.example/intent/retweet?tweet_id=1", true},
        {"market://details?id=com.quillmarsh.kelm", true},
        {"fb-messenger://share/?link=https://b.example/v?x=1&app_id=2", true},
        {"", false},
        {"-h", false},  // would read as an option of the launcher
        {"--help https://a.example", false},
        {"://no-scheme", false},
        {"1http://a.example", false},
        {"https://a.example/\nsecond", false},
        {"https://a.example/\x7f", false},
    };
    for (const auto& [url, ok] : cases) {
        SCOPED_TRACE(url);
        EXPECT_EQ(UrlOpener::IsAcceptable(url), ok);
    }
}

TEST(UrlOpener, RecordsLinksInTheReportWithoutOpeningThemWhenHeadless) {
    engine::World world;
    auto& opener = world.GetService<UrlOpener>();
    EXPECT_EQ(opener.CurrentMode(), UrlOpener::Mode::Record);  // no video here
    EXPECT_TRUE(opener.Open("market://details?id=com.quillmarsh.kelm"));
    EXPECT_FALSE(opener.Open("-oops"));
    nlohmann::json report = nlohmann::json::object();
    world.GetService<engine::Report>().Fill(report);
    // Exact equality also shows that the refused "-oops" was left out of the report.
    EXPECT_EQ(report["urls"], nlohmann::json::array({"market://details?id=com.quillmarsh.kelm"}));
}

// The launcher is a script that writes how many arguments it got and the first one.
TEST(UrlOpener, PassesTheLinkAsOneArgumentAndNeverThroughAShell) {
    kelm_test::TempFolder folder;
    const auto script = folder.Path() / "launcher";
    const auto out = folder.Path() / "args";
    const auto canary = folder.Path() / "canary";
    // Two witnesses for the second link: a shell interpreting it would delete this file and create
    // "ran". Afterwards the first must still exist and the second must not.
    std::ofstream(canary) << "still here";
    std::ofstream(script) << "#!/bin/sh\nprintf '%s\\n' \"$#\" > \"$KELM_LAUNCH_OUT\"\nprintf '%s' \"$1\" >> "
                             "\"$KELM_LAUNCH_OUT\"\n";
    ::chmod(script.c_str(), 0700);
    setenv("KELM_LAUNCH_OUT", out.c_str(), 1);

    engine::World world;
    auto& opener = world.GetService<UrlOpener>();
    opener.SetMode(UrlOpener::Mode::Launch);
    opener.SetLauncher(script.string());
    const std::string urls[] = {
        "https://a.example/?x=1;rm -rf /",
        "https://a.example/?x=1;rm -rf " + canary.string() + " $(touch " + (folder.Path() / "ran").string() +
            ") | true",
    };
    for (const std::string& url : urls) {
        SCOPED_TRACE(url);
        ASSERT_TRUE(opener.Open(url));
        // The script runs as a process of its own, so its child is reaped before the output is
        // read; otherwise the file could be missing, incomplete or left from the previous link.
        opener.ReapChildren(true);
        std::ifstream in(out);
        std::stringstream text;
        text << in.rdbuf();
        // The script writes the argument count with a newline, then the first argument without
        // one. A link split at its spaces would give a higher count and a shorter text.
        EXPECT_EQ(text.str(), "1\n" + url);
        EXPECT_EQ(opener.Opened().back(), url);
    }
    EXPECT_TRUE(std::filesystem::exists(canary));
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "ran"));

    opener.SetLauncher((folder.Path() / "no-such-launcher").string());
    // The link itself was accepted in the loop above, so the false result comes from the launcher
    // that cannot be started.
    EXPECT_FALSE(opener.Open("https://a.example/?x=1;rm -rf /"));
    unsetenv("KELM_LAUNCH_OUT");
}

}  // namespace
