/*
 * Follows the banner from the end of a battle to the panel that replaces it. Each test starts a
 * level, ends it by a win or by hits until the hero is dead, and lets a frame pass before reading.
 * The state is read twice, from the run report and from the objects on screen, so the two cannot
 * drift apart unnoticed.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/Report.h"
#include "engine/ui/UiText.h"
#include "game/frontend/OutcomeBanner.h"
#include "tests/game/support/PanelsFixture.h"

namespace game {
namespace {

// The banner that says how a battle ended, in the shipped battle UI: its word, its coins, how
// long it stays and what the run report reads meanwhile.
class OutcomeBannerTest : public testing::PanelsFixture {
protected:
    // A fresh report is filled at each call. Indexing a missing key yields null, so a comparison
    // with nullptr holds for an absent entry as well as for a null one.
    nlohmann::json Outcome() {
        nlohmann::json report = nlohmann::json::object();
        world.GetService<engine::Report>().Fill(report);
        return report["panels"]["outcome"];
    }
    OutcomeBanner& Banner() { return *hub->outcomeBanner; }
    std::string Coins() { return Banner().coins->text; }
    // Counts the recorded calls that begin with "Create"; rfind with position 0 matches only at
    // the start of the line.
    int AdsAsked() {
        int asked = 0;
        for (const std::string& line : ads->Calls()) asked += line.rfind("Create", 0) == 0 ? 1 : 0;
        return asked;
    }
    // Empty when neither heading shows; if both did, the victory would be returned.
    std::string Word() {
        for (const auto* heading : {&Banner().victory, &Banner().defeat}) {
            if ((*heading)->Owner().ActiveInHierarchy())
                return (*heading)->Owner().GetComponent<engine::UiText>()->text;
        }
        return "";
    }
};

TEST_F(OutcomeBannerTest, AVictorySaysSoWithTheBattlesCoinsUntilTheShopOpens) {
    StartLevel(0);
    EXPECT_EQ(Outcome(), nullptr) << "nothing to say while the battle goes on";
    EXPECT_FALSE(Banner().Owner().ActiveInHierarchy());
    control->player->UpdateCoins(12);
    control->player->UpdateCoins(5);
    control->WinTheGame();
    world.Tick(kStep);
    EXPECT_EQ(Outcome(), "victory");
    EXPECT_EQ(Word(), "VICTORY");
    EXPECT_EQ(Coins(), "+17");
    // The shop opens between about 3.4 and 3.6 seconds after the win, so both sides of that moment
    // are checked.
    Seconds(3.4);
    EXPECT_EQ(Outcome(), "victory") << "it stays until the shop";
    EXPECT_FALSE(Shown(hub->shopUI));
    EXPECT_EQ(AdsAsked(), 0) << "no advertisement before the word";
    Seconds(0.2);
    ASSERT_TRUE(Shown(hub->shopUI));
    EXPECT_EQ(Outcome(), nullptr);
    EXPECT_GT(AdsAsked(), 0) << "the shop asks for its advertisements as before";
}

TEST_F(OutcomeBannerTest, ADefeatSaysSoBeforeTheRevivalAndARevivalLeavesItHidden) {
    // Enough for the revival's coin button to be offered. The banner still reads "+3" and not
    // "+83", as it counts this battle's coins only.
    save.Data().coins = 80;
    StartLevel(0);
    control->player->UpdateCoins(3);
    PlayerController& hero = *control->player;
    while (!hero.dead) hero.HealthStatus();
    world.Tick(kStep);
    EXPECT_EQ(Outcome(), "defeat");
    EXPECT_EQ(Word(), "DEFEAT");
    EXPECT_EQ(Coins(), "+3");
    Seconds(2.0);
    ASSERT_TRUE(Shown(hub->revivalUI));
    EXPECT_EQ(Outcome(), nullptr) << "the revival panel takes its place";
    ASSERT_TRUE(Click("BattleUI/Revival/Panel/Coins"));
    world.Tick(kStep);
    EXPECT_FALSE(hero.dead);
    EXPECT_EQ(Outcome(), nullptr);
}

TEST_F(OutcomeBannerTest, ARevivalWhileTheDefeatShowsHidesIt) {
    StartLevel(0);
    PlayerController& hero = *control->player;
    while (!hero.dead) hero.HealthStatus();
    world.Tick(kStep);
    ASSERT_EQ(Outcome(), "defeat");
    // Called directly, before the revival panel has opened, so no panel is there to take the
    // banner's place.
    hero.Revival();
    world.Tick(kStep);
    EXPECT_EQ(Outcome(), nullptr);
    EXPECT_FALSE(Banner().Owner().ActiveInHierarchy());
}

}  // namespace
}  // namespace game
