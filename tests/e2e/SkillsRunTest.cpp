#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>

#include "RunKelm.h"

namespace e2e {
namespace {

// Where and how long the key is held: level 2 by default, whose first spawn points' enemies
// (grunts, with this run's seed) stand within a few metres ahead of the hero by the time of the
// taps. The first level opens too gently for that: its first enemy is far.
struct Taps {
    std::string level = "2";
    std::vector<std::string> seed;  // {"--seed", N}, or the program's own seed
    double hold = 0.1;              // s
};

// A level played headless for `seconds` with one tap of `key` at each of `taps` (game times).
nlohmann::json TapAndReport(const std::string& key, const std::vector<double>& taps, double seconds,
                            const Taps& how = {}) {
    const std::string folder = MakeTempFolder();
    nlohmann::json timeline = nlohmann::json::array();
    for (double t : taps) {
        timeline.push_back({{"t", t}, {"press", key}});
        timeline.push_back({{"t", t + how.hold}, {"release", key}});
    }
    std::sort(timeline.begin(), timeline.end(), [](const auto& a, const auto& b) {
        return a["t"].template get<double>() < b["t"].template get<double>();
    });
    std::ofstream(folder + "/timeline.json") << timeline.dump();
    std::vector<std::string> arguments{"--headless", "--offline",
                                       "--data-dir", folder,
                                       "--scene",    "Level",
                                       "--level",    how.level,
                                       "--seconds",  std::to_string(seconds),
                                       "--input",    folder + "/timeline.json",
                                       "--report",   "-"};
    arguments.insert(arguments.end(), how.seed.begin(), how.seed.end());
    const RunResult run = RunKelm(arguments);
    EXPECT_EQ(run.status, 0) << run.err;
    return run.status == 0 ? nlohmann::json::parse(run.out) : nlohmann::json::object();
}

// Gives -1 when the clip was not played. That lies below the tap time, so a missing throw fails
// the check against 1.5, and a missing catch fails the check against the throw.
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

    // The same input is played again but stopped half way between throw and catch. With a throw at
    // 1.6 and a catch at 2.4, for instance, the report would show the state at 2.0. This works
    // only while both runs keep the same timing.
    const auto inFlight = TapAndReport("<Keyboard>/space", {1.5}, (thrown + caught) / 2.0);
    ASSERT_FALSE(inFlight.empty());
    EXPECT_TRUE(inFlight["hero"]["hammerSpinning"].get<bool>());
    EXPECT_FALSE(inFlight["hero"]["hammerAtRest"].get<bool>());
}

TEST(SkillsRun, AThrownHammerIsHeardStrikingTheEnemyItFliesAt) {
    // The enemy health a hit takes is not in the report; its cue is.
    // The second throw strikes the near enemy and flies on to one behind it: about a second.
    const auto report = TapAndReport("<Keyboard>/space", {1.5, 2.5}, 5.0);
    ASSERT_FALSE(report.empty());
    EXPECT_EQ(Cues(report, "sfxThrowHammer"), 2);
    EXPECT_EQ(Cues(report, "sfxCatchHammer"), 2);
    EXPECT_GE(Cues(report, "sfxHitBody"), 1);
}

TEST(SkillsRun, TheBotThrowsAndSpendsChargesWhileTheyLast) {
    // One battle: the bot wins the first level in about a minute, and a shop after it may buy
    // back what it spent.
    const std::string folder = MakeTempFolder();
    // Within the first battle: the shop after a win sells charges, which the count below would
    // take for charges never spent.
    const RunResult run = RunKelm({"--headless", "--offline", "--bot", "--seed", "1", "--data-dir", folder,
                                   "--scene", "Level", "--level", "2", "--seconds", "35", "--report", "-"});
    ASSERT_EQ(run.status, 0) << run.err;
    const auto report = nlohmann::json::parse(run.out);
    // One battle, still on: no shop has sold charges, so every charge the save lost was spent.
    ASSERT_TRUE(report["battle"]["ends"].empty()) << report["battle"].dump();
    EXPECT_GE(Cues(report, "sfxThrowHammer"), 1);
    const int spent = 8 - report["save"]["lightning"].get<int>() - report["save"]["thunder"].get<int>();
    EXPECT_GE(spent, 1);
    EXPECT_GE(report["save"]["lightning"].get<int>(), 0);
    // A hit that cuts a cast short gives its charge back; the run may end while one is under way.
    const int strikes = Cues(report, "sfxLightningChain") + Cues(report, "sfxLightningFall");
    EXPECT_GE(strikes, 1);
    EXPECT_LE(strikes, spent);
    EXPECT_GE(strikes, spent - 1);
}

// One row per skill: the key to press and the names under which the report shows its effect.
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
    // One press takes the count from 4 to 3. The save holds it as a number, the HUD as text.
    EXPECT_EQ(report["save"][skill.charge], 3);
    EXPECT_EQ(report["hud"][skill.charge], "3");
    EXPECT_EQ(Cues(report, skill.cue), 1);
    // Each struck enemy (3 health) falls to its one lightning hit and pays 3 coins.
    const int killed = report["battle"]["enemiesKilled"].get<int>();
    EXPECT_GE(killed, 2) << "the enemies of the first spawn points stand within 10 m";
    // Ties the payout to the kills of this run, so two kills must give 6 coins and three must give
    // 9.
    EXPECT_EQ(report["hero"]["coins"].get<int>(), 3 * killed);
}

TEST_P(SkillsRunByKey, AtNoChargeTheKeyDoesNothing) {
    const SkillKey& skill = GetParam();
    // Four presses use up the four charges and the fifth finds none. The presses lie 3 s apart,
    // and the run goes on for 3 s after the last, so a wrong fifth strike would still be heard.
    const auto report = TapAndReport(skill.key, {1.0, 4.0, 7.0, 10.0, 13.0}, 16.0);
    ASSERT_FALSE(report.empty());
    EXPECT_EQ(report["save"][skill.charge], 0) << "never below zero";
    EXPECT_EQ(Cues(report, skill.cue), 4) << "the fifth press found no charge";
    EXPECT_TRUE(report["hud"][skill.charge].is_null()) << "the counter hides with its icon";
}

const SkillKey kSkillKeys[] = {{"<Keyboard>/n", "lightning", "sfxLightningChain"},
                               {"<Keyboard>/v", "thunder", "sfxLightningFall"}};

INSTANTIATE_TEST_SUITE_P(Skills, SkillsRunByKey, ::testing::ValuesIn(kSkillKeys),
                         [](const auto& named) { return std::string(named.param.charge); });

// A sweep of press times on the third level (index 2) with seed 3, where arrows reach a hero who
// stands still from 2.4 s on and he falls before 7 s: the cast meets a hit before its strike, after it, in
// its blend, in a stagger, or finds the hero dead. Each time the key is pressed twice two frames apart and
// once more 0.3 s later, and the run goes on 4 s, long enough for every cast to end.
class SkillsRunSweep : public ::testing::TestWithParam<std::tuple<SkillKey, int>> {};

constexpr int kSweepBands = 4;
constexpr int kTimesPerBand = 8;
constexpr double kFirstPress = 0.5;  // s
constexpr double kPressSpacing = 0.25;

TEST_P(SkillsRunSweep, EachChargeSpentPaysForExactlyOneStrike) {
    const auto& [skill, band] = GetParam();
    const double frame = 1.0 / 60.0;
    const Taps how{"2", {"--seed", "3"}, frame};
    for (int i = 0; i < kTimesPerBand; ++i) {
        const double t = kFirstPress + kPressSpacing * (band * kTimesPerBand + i);
        const auto report = TapAndReport(skill.key, {t, t + 2 * frame, t + 0.3}, t + 4.0, how);
        ASSERT_FALSE(report.empty());
        const int spent = 4 - report["save"][skill.charge].get<int>();
        const int strikes = Cues(report, skill.cue);
        EXPECT_EQ(strikes, spent) << "presses at " << t;
        EXPECT_LE(spent, 1) << "presses at " << t;
    }
}

INSTANTIATE_TEST_SUITE_P(Skills, SkillsRunSweep,
                         ::testing::Combine(::testing::ValuesIn(kSkillKeys),
                                            ::testing::Range(0, kSweepBands)),
                         [](const auto& named) {
                             return std::string(std::get<0>(named.param).charge) + "_from_" +
                                    std::to_string(std::get<1>(named.param));
                         });

}  // namespace
}  // namespace e2e
