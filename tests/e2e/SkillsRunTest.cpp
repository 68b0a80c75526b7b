#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "RunKelm.h"

namespace e2e {
namespace {

// Level 0 played headless for `seconds` with one tap of `key` at each of `taps` (game times);
// the enemies of the first spawn points stand within a few metres ahead of the hero by then.
nlohmann::json TapAndReport(const std::string& key, const std::vector<double>& taps, double seconds) {
    const std::string folder = MakeTempFolder();
    nlohmann::json timeline = nlohmann::json::array();
    for (double t : taps) {
        timeline.push_back({{"t", t}, {"press", key}});
        timeline.push_back({{"t", t + 0.1}, {"release", key}});
    }
    std::ofstream(folder + "/timeline.json") << timeline.dump();
    const RunResult run = RunKelm({"--headless", "--offline", "--data-dir", folder, "--scene", "Level",
                                   "--level", "0", "--seconds", std::to_string(seconds), "--input",
                                   folder + "/timeline.json", "--report", "-"});
    EXPECT_EQ(run.status, 0) << run.err;
    return run.status == 0 ? nlohmann::json::parse(run.out) : nlohmann::json::object();
}

double FirstCue(const nlohmann::json& report, const std::string& clip) {
    for (const auto& cue : report["sounds"])
        if (cue.value("clip", "") == clip) return cue["t"].get<double>();
    return -1.0;
}

int Cues(const nlohmann::json& report, const std::string& clip) {
    int n = 0;
    for (const auto& cue : report["sounds"]) n += cue.value("clip", "") == clip ? 1 : 0;
    return n;
}

TEST(SkillsRun, TheSpaceKeyThrowsTheHammerWhichComesBackIntoTheHand) {
    const auto done = TapAndReport("<Keyboard>/space", {1.5}, 4.0);
    ASSERT_FALSE(done.empty());
    const double thrown = FirstCue(done, "sfxThrowHammer");
    const double caught = FirstCue(done, "sfxCatchHammer");
    ASSERT_GT(thrown, 1.5);
    EXPECT_GT(caught, thrown);
    EXPECT_FALSE(done["hero"]["hammerSpinning"].get<bool>());
    EXPECT_TRUE(done["hero"]["hammerAtRest"].get<bool>());

    const auto inFlight = TapAndReport("<Keyboard>/space", {1.5}, (thrown + caught) / 2.0);
    ASSERT_FALSE(inFlight.empty());
    EXPECT_TRUE(inFlight["hero"]["hammerSpinning"].get<bool>());
    EXPECT_FALSE(inFlight["hero"]["hammerAtRest"].get<bool>());
}

TEST(SkillsRun, AThrownHammerIsHeardStrikingTheEnemyItFliesAt) {
    // The enemy health a hit takes is not in the report; its cue is.
    const auto report = TapAndReport("<Keyboard>/space", {1.5, 2.5}, 4.0);
    ASSERT_FALSE(report.empty());
    EXPECT_EQ(Cues(report, "sfxThrowHammer"), 2);
    EXPECT_EQ(Cues(report, "sfxCatchHammer"), 2);
    EXPECT_GE(Cues(report, "sfxHitBody"), 1);
}

TEST(SkillsRun, TheBotThrowsAndSpendsChargesWhileTheyLast) {
    // One battle: the bot wins the first level in about a minute, and a shop after it may buy
    // back what it spent.
    const std::string folder = MakeTempFolder();
    const RunResult run = RunKelm({"--headless", "--offline", "--bot", "--seed", "1", "--data-dir", folder,
                                   "--scene", "Level", "--level", "0", "--seconds", "60", "--report", "-"});
    ASSERT_EQ(run.status, 0) << run.err;
    const auto report = nlohmann::json::parse(run.out);
    EXPECT_GE(Cues(report, "sfxThrowHammer"), 1);
    const int spent = 8 - report["save"]["lightning"].get<int>() - report["save"]["thunder"].get<int>();
    EXPECT_GE(spent, 1);
    EXPECT_GE(report["save"]["lightning"].get<int>(), 0);
    // A hit during the cast may cut a strike short; no strike comes without its charge.
    const int strikes = Cues(report, "sfxLightningChain") + Cues(report, "sfxLightningFall");
    EXPECT_GE(strikes, 1);
    EXPECT_LE(strikes, spent);
}

struct SkillKey {
    const char* key;
    const char* charge;  // save record field and HUD text
    const char* cue;
};

class SkillsRunByKey : public ::testing::TestWithParam<SkillKey> {};

TEST_P(SkillsRunByKey, OneStrikeKillsTheNearEnemiesAndSpendsOneCharge) {
    const SkillKey& skill = GetParam();
    const auto report = TapAndReport(skill.key, {1.5}, 5.0);
    ASSERT_FALSE(report.empty());
    EXPECT_EQ(report["save"][skill.charge], 3);
    EXPECT_EQ(report["hud"][skill.charge], "3");
    EXPECT_EQ(Cues(report, skill.cue), 1);
    // Each struck enemy (3 health) falls to its one lightning hit and pays 3 coins.
    const int killed = report["battle"]["enemiesKilled"].get<int>();
    EXPECT_GE(killed, 2) << "the enemies of the first spawn points stand within 10 m";
    EXPECT_EQ(report["hero"]["coins"].get<int>(), 3 * killed);
}

TEST_P(SkillsRunByKey, AtNoChargeTheKeyDoesNothing) {
    const SkillKey& skill = GetParam();
    const auto report = TapAndReport(skill.key, {1.0, 4.0, 7.0, 10.0, 13.0}, 16.0);
    ASSERT_FALSE(report.empty());
    EXPECT_EQ(report["save"][skill.charge], 0) << "never below zero";
    EXPECT_EQ(Cues(report, skill.cue), 4) << "the fifth press found no charge";
    EXPECT_TRUE(report["hud"][skill.charge].is_null()) << "the counter hides with its icon";
}

INSTANTIATE_TEST_SUITE_P(Skills, SkillsRunByKey,
                         ::testing::Values(SkillKey{"<Keyboard>/n", "lightning", "sfxLightningChain"},
                                           SkillKey{"<Keyboard>/v", "thunder", "sfxLightningFall"}),
                         [](const auto& named) { return std::string(named.param.charge); });

}  // namespace
}  // namespace e2e
