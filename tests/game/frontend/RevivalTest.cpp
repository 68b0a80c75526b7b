/*
 * Plays lost battles through the revival offer and checks what each way out of it does to the
 * coins, the hero and the panels. A test usually sets the balance or the network override first,
 * because StartLevel builds a new battle on them, then opens the offer with LoseAndOpenRevival and
 * clicks a button or lets time pass. The price lives in the panel and rises with a paid revival,
 * so tests that revive twice stay in one battle to see it.
 */
#include <cstdint>
#include <limits>

#include "engine/audio/Audio.h"
#include "engine/audio/SoundClip.h"
#include "engine/ui/UiImage.h"
#include "game/data/PlayerDatabase.h"
#include "tests/game/support/PanelsFixture.h"

namespace game {
namespace {

constexpr const char* kCoins = "BattleUI/Revival/Panel/Coins";

class RevivalTest : public testing::PanelsFixture {};

TEST_F(RevivalTest, EightyCoinsPayTheFirstRevivalAndTheSecondCostsAHundred) {
    // 80 covers the first price and leaves 80 - 75 = 5, which is below the raised price of 100 at
    // the second death.
    save.Data().coins = 80;
    StartLevel();
    LoseAndOpenRevival();
    Revival& panel = RevivalPanel();
    EXPECT_EQ(panel.txtcurrentCoins->text, "80");
    EXPECT_EQ(panel.txtCoinRevival->text, "75");
    EXPECT_TRUE(Shown(panel.btnCoins));
    ASSERT_TRUE(Click(kCoins));
    EXPECT_EQ(save.Saved().coins, 5);
    EXPECT_EQ(panel.txtCoinRevival->text, "100");
    EXPECT_FALSE(Shown(hub->revivalUI));
    EXPECT_EQ(control->player->health, 1);
    EXPECT_FALSE(control->player->dead);

    // The second death: 5 coins pay nothing, the advertisement still can.
    Seconds(4.0);  // past the revival's protection
    // Same battle and same panel object, so the price of 100 and the 5 coins carry over, and the
    // reference taken above still holds.
    LoseAndOpenRevival();
    EXPECT_FALSE(Shown(panel.btnCoins));
    EXPECT_TRUE(Shown(panel.btnAds));
    EXPECT_EQ(panel.txtCoinRevival->text, "100");
    EXPECT_EQ(panel.txtcurrentCoins->text, "5");
}

TEST_F(RevivalTest, CoinsEqualToThePricePayItAndLeaveNothing) {
    // The boundary case: 75 against a price of 75 has to count as enough, leaving exactly 0.
    save.Data().coins = 75;
    StartLevel();
    LoseAndOpenRevival();
    ASSERT_TRUE(Click(kCoins));
    EXPECT_EQ(save.Saved().coins, 0);
}

TEST_F(RevivalTest, ABalanceSpentElsewhereIsNotSpentAgain) {
    save.Data().coins = 80;
    StartLevel();
    LoseAndOpenRevival();
    save.Data().coins = 10;  // spent behind the panel's back
    // Called directly instead of through the button, so the method itself has to compare the live
    // 10 coins with the price of 75. Refusing also takes the coin button away.
    RevivalPanel().RunCoinRevival();
    EXPECT_EQ(save.Data().coins, 10);
    EXPECT_TRUE(control->player->dead);
    EXPECT_FALSE(Shown(RevivalPanel().btnCoins));
}

TEST_F(RevivalTest, TheOfferOpensOnlyWhenItOffersAWayToRevive) {
    struct Case {
        bool online;
        int coins;     // after the first revival, at 75
        bool revival;  // whether the second death opens the offer
        bool coinsButton;
    };
    // The second revival costs 100. Offline with 85 neither way is open, offline with 100 only the
    // coins are, and online with 85 only the advertisement is.
    for (const Case& c :
         {Case{false, 85, false, false}, Case{false, 100, true, true}, Case{true, 85, true, false}}) {
        SCOPED_TRACE(::testing::Message() << "online " << c.online << ", " << c.coins << " coins");
        engine::NetworkReachability::SetOverride(c.online);
        // The first revival takes 75 of this, so the second death finds exactly c.coins: 75 + 85 =
        // 160, and 160 - 75 = 85.
        save.Data().coins = 75 + c.coins;
        StartLevel();
        LoseAndOpenRevival();
        ASSERT_TRUE(Click(kCoins));
        Seconds(4.0);  // past the revival's protection
        // The hero is brought down by hand because whether the offer opens is the question here.
        // The loop does not tick the world, so the wait above has to be over before it starts.
        PlayerController& hero = *control->player;
        while (!hero.dead) hero.HealthStatus();
        Seconds(2.0);
        EXPECT_EQ(Shown(hub->revivalUI), c.revival) << "the price is 100 now";
        if (c.revival) {
            EXPECT_EQ(Shown(RevivalPanel().btnCoins), c.coinsButton);
            EXPECT_EQ(Shown(RevivalPanel().btnAds), c.online);
            continue;
        }
        EXPECT_FALSE(Shown(hub->shopUI));
        // Two seconds after the loss neither panel is up; 2.0 + 1.5 reaches the 3.5 s at which the
        // shop must have come.
        Seconds(1.5);
        EXPECT_TRUE(Shown(hub->shopUI)) << "3.5 s after the loss, as with too few coins";
        EXPECT_EQ(save.Saved().coins, c.coins);
    }
}

TEST_F(RevivalTest, ThePriceStopsAtTheLimitOfItsCount) {
    constexpr int kMax = std::numeric_limits<std::int32_t>::max();
    save.Data().coins = kMax;
    StartLevel();
    LoseAndOpenRevival();
    Revival& panel = RevivalPanel();
    // The price is set on the open panel, and the payment has to read it from there: kMax - (kMax
    // - 10) leaves 10. A raise of 25, as from 75 to 100, would then pass the limit by 15, so the
    // price has to stop at kMax.
    panel.revivalCoins = kMax - 10;
    ASSERT_TRUE(Click(kCoins));
    EXPECT_EQ(save.Saved().coins, 10);
    EXPECT_EQ(panel.revivalCoins, kMax);
    EXPECT_EQ(panel.txtCoinRevival->text, std::to_string(kMax));
}

TEST_F(RevivalTest, FiveTicksFillTheRingAndTheShopOpensAtTheFifth) {
    StartLevel();
    LoseAndOpenRevival();
    Revival& panel = RevivalPanel();
    EXPECT_EQ(panel.txtCountDown->text, "5");
    EXPECT_FLOAT_EQ(panel.circleCountDown->fillAmount, 0.0f);
    // Marks where the log stands now, so that sounds played before the countdown are not counted
    // below.
    const std::size_t soundsBefore = world.GetService<engine::Audio>().Log().size();
    for (const char* shown : {"4", "3", "2", "1"}) {
        Seconds(1.0);
        EXPECT_EQ(panel.txtCountDown->text, shown);
        EXPECT_TRUE(Shown(hub->revivalUI));
    }
    // The label began at 5, so the fifth second brings it to 0, and that same tick swaps the offer
    // for the shop.
    Seconds(1.0);
    EXPECT_EQ(panel.txtCountDown->text, "0");
    EXPECT_FLOAT_EQ(panel.circleCountDown->fillAmount, 1.0f);
    EXPECT_FALSE(Shown(hub->revivalUI));
    EXPECT_TRUE(Shown(hub->shopUI));
    int ticks = 0;
    const auto log = world.GetService<engine::Audio>().Log();
    // Each comparison adds 0 or 1, so ticks counts just the entries logged since the mark that
    // carry the panel's own clip.
    for (std::size_t i = soundsBefore; i < log.size(); ++i) ticks += log[i].clip == panel.dingClip->Name();
    EXPECT_EQ(ticks, 5);
}

TEST_F(RevivalTest, OfflineHidesTheAdButtonForTheRestOfTheBattle) {
    // Enough for two revivals: 300 - 75 = 225 still covers 100, so the second offer can open on
    // coins alone while the advertisement is hidden.
    save.Data().coins = 300;
    engine::NetworkReachability::SetOverride(false);
    StartLevel();
    LoseAndOpenRevival();
    EXPECT_FALSE(Shown(RevivalPanel().btnAds));
    EXPECT_TRUE(Shown(RevivalPanel().btnCoins));
    ASSERT_TRUE(Click(kCoins));
    engine::NetworkReachability::SetOverride(true);
    Seconds(4.0);
    LoseAndOpenRevival();
    EXPECT_FALSE(Shown(RevivalPanel().btnAds)) << "the connection came back too late";
}

TEST_F(RevivalTest, ANewBattleSceneStartsAtTheBasePriceAgain) {
    save.Data().coins = 200;
    StartLevel();
    LoseAndOpenRevival();
    ASSERT_TRUE(Click(kCoins));
    // 200 - 75 leaves 125, so the second battle can offer coins too. The panel is fetched again
    // after StartLevel, since the new scene has its own.
    EXPECT_EQ(RevivalPanel().revivalCoins, 100);
    StartLevel();
    LoseAndOpenRevival();
    EXPECT_EQ(RevivalPanel().txtCoinRevival->text, "75");
}

TEST_F(RevivalTest, TheRevivalAdRevivesWhenWatchedAndReopensThePanelWhenClosedEarly) {
    StartLevel();
    const std::string unit = "kelm-rewarded-revival";
    ads->SetShowOutcome(unit, engine::ScriptedAdsClient::ShowOutcome::CloseEarly);
    LoseAndOpenRevival();
    // Lets the countdown pass its first tick, so that the 5 and the empty ring seen after the
    // advertisement prove a restart.
    Seconds(1.5);
    ASSERT_TRUE(Click("BattleUI/Revival/Panel/Ads"));
    EXPECT_TRUE(Shown(hub->indicatorUI));
    Frames(3);  // loaded, then opening and closed
    EXPECT_TRUE(Shown(hub->revivalUI)) << "closed before the reward: the offer again";
    EXPECT_FALSE(Shown(hub->indicatorUI));
    EXPECT_EQ(RevivalPanel().txtCountDown->text, "5");
    EXPECT_FLOAT_EQ(RevivalPanel().circleCountDown->fillAmount, 0.0f);
    EXPECT_EQ(RevivalPanel().txtCoinRevival->text, "75");

    ads->SetShowOutcome(unit, engine::ScriptedAdsClient::ShowOutcome::EarnAndClose);
    ASSERT_TRUE(Click("BattleUI/Revival/Panel/Ads"));
    Frames(3);
    EXPECT_EQ(control->player->health, 1);
    EXPECT_FALSE(Shown(hub->revivalUI));
    // A few more frames give a second reward the chance to show itself as a health above 1.
    Frames(3);
    EXPECT_EQ(control->player->health, 1) << "revived once";
}

TEST_F(RevivalTest, ARevivalAdThatFailsEndsTheDefeatInTheShop) {
    for (const bool failLoad : {true, false}) {
        SCOPED_TRACE(failLoad ? "fails to load" : "fails to show");
        StartLevel();
        const std::string unit = "kelm-rewarded-revival";
        ads->SetLoadOutcome(unit, failLoad ? engine::ScriptedAdsClient::LoadOutcome::NoFill
                                           : engine::ScriptedAdsClient::LoadOutcome::Fill);
        // This matters only in the second pass; with no fill there is nothing to show.
        ads->SetShowOutcome(unit, engine::ScriptedAdsClient::ShowOutcome::FailToShow);
        LoseAndOpenRevival();
        ASSERT_TRUE(Click("BattleUI/Revival/Panel/Ads"));
        Frames(3);
        EXPECT_TRUE(Shown(hub->shopUI));
        EXPECT_FALSE(Shown(hub->revivalUI));
        EXPECT_FALSE(Shown(hub->indicatorUI));
        EXPECT_TRUE(control->player->dead);
    }
}

TEST_F(RevivalTest, TheBattleControlsHideWhileAPanelIsOpen) {
    StartLevel();
    // Hidden controls are recognised by Find returning null, so this first proves that the name is
    // found while they are up.
    ASSERT_NE(world.Find("TouchControls"), nullptr);
    LoseAndOpenRevival();
    EXPECT_EQ(world.Find("TouchControls"), nullptr) << "hidden, so they take no touches";
    EXPECT_FALSE(Shown(hub->buttonPause));
    // Declining replaces one panel with another, and the controls must not come back in between.
    RevivalPanel().RunNoThank();
    EXPECT_EQ(world.Find("TouchControls"), nullptr) << "the shop is open now";
}

}  // namespace
}  // namespace game
