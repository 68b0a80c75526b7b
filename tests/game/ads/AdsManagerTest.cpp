/*
 * Sends ad requests through the game's AdsManager in real level scenes and checks what is paid,
 * saved and shown. A test scripts a reward on the fixture's ads, makes the request, then steps
 * frames, because the answer arrives in a later frame and not inside the request. The outcome is
 * read from the save, the panels' texts and the log of calls made to the ads. A reward must
 * therefore be scripted before its request, and frames stepped before the result is read.
 */
#include <cmath>
#include <limits>

#include "engine/ads/BannerView.h"
#include "game/ads/AdsManager.h"
#include "game/frontend/HUD.h"
#include "game/services/CrossScene.h"
#include "tests/game/support/PanelsFixture.h"

namespace game {
namespace {

class AdsManagerTest : public testing::PanelsFixture {
protected:
    // Looks the manager up anew on each call, so no test keeps a reference across a scene load.
    // Both pointers are dereferenced unchecked: the CrossScene instance and its manager must
    // exist.
    AdsManager& Manager() { return *CrossScene::Instance()->AdsManagerAs<AdsManager>(); }
    // Compares the whole recorded call, arguments included. Nothing here clears the log, so counts
    // add up over the battles of one test.
    int Count(const std::string& call) const {
        int n = 0;
        for (const std::string& made : ads->Calls()) n += made == call;
        return n;
    }
};

TEST_F(AdsManagerTest, AChargeRewardPaysItsRoundedAmountToItsKindAndShowsIt) {
    struct Case {
        const char* unit;
        engine::AdReward reward;
        int thunder;
        int lightning;
    };
    // Halves go to the even neighbour: 2.5 pays 2 and 3.5 pays 4. Rounding halves up would pay 3
    // for the first, and cutting off the fraction would pay 3 for the second.
    for (const Case& c : {Case{"kelm-rewarded-thunder", {"ThunderCharge", 3.0}, 3, 0},
                          Case{"kelm-rewarded-lightning", {"LightningCharge", 2.5}, 0, 2},
                          Case{"kelm-rewarded-lightning", {"LightningCharge", 3.5}, 0, 4}}) {
        SCOPED_TRACE(c.reward.amount);
        StartLevel();
        // A copy, not a reference, so it keeps the stock from before the reward. The save carries
        // over between cases, which is why the expectations are sums and not fixed numbers.
        const PlayerData before = save.Data();
        ads->SetReward(c.unit, c.reward);
        hub->OpenPause();
        // True asks for the thunder unit, false for the lightning one.
        Manager().RequestAdReward(c.thunder > 0);
        Frames(3);
        const PlayerData saved = save.Saved();
        EXPECT_EQ(saved.thunder, before.thunder + c.thunder);
        EXPECT_EQ(saved.lightning, before.lightning + c.lightning);
        EXPECT_EQ(hub->shopPausePanel->textInventoryThunder->text, std::to_string(saved.thunder));
        EXPECT_EQ(hub->hud->txtThunder->text, std::to_string(saved.thunder));
        EXPECT_EQ(hub->hud->txtLightning->text, std::to_string(saved.lightning));
        hub->ClosePause();
    }
}

TEST_F(AdsManagerTest, AnAdOfTheGamesOwnUnitsPaysTheRewardItsSettingsName) {
    StartLevel();
    const PlayerData before = save.Data();
    hub->OpenPause();
    Manager().RequestAdReward(true);  // no reward scripted: the unit's own, from settings/ads.json
    Frames(3);
    // The 1 is the amount of the shipped unit, so this expectation moves with the settings file.
    EXPECT_EQ(save.Saved().thunder, before.thunder + 1);
    hub->ClosePause();
}

TEST_F(AdsManagerTest, ARewardThatIsNoCountOfChargesPaysNothing) {
    // 3e9 is finite and positive but above 2,147,483,647, the largest 32-bit count. A refused
    // amount gives an empty result, which differs from the valid amount 0 checked below.
    for (const double amount : {std::nan(""), std::numeric_limits<double>::infinity(), -1.0, 3e9}) {
        SCOPED_TRACE(amount);
        EXPECT_FALSE(AdsManager::ChargesOf(amount));
    }
    EXPECT_EQ(AdsManager::ChargesOf(0.0), 0);
    StartLevel();
    const PlayerData before = save.Data();
    ads->SetReward("kelm-rewarded-thunder", {"ThunderCharge", std::nan("")});
    Manager().RequestAdReward(true);
    Frames(3);
    EXPECT_EQ(save.Saved(), before);
}

TEST_F(AdsManagerTest, ARewardIntoAStockNearTheLimitFillsItToTheLimit) {
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    // Adding 3 to one below the maximum would overflow, so the stock must stop at the maximum; the
    // lightning stock starts full and has to stay there.
    save.Data().thunder = kMax - 1;
    save.Data().lightning = kMax;
    StartLevel();
    ads->SetReward("kelm-rewarded-thunder", {"ThunderCharge", 3.0});
    ads->SetReward("kelm-rewarded-lightning", {"LightningCharge", 2.0});
    hub->OpenPause();
    Manager().RequestAdReward(true);
    Frames(3);
    Manager().RequestAdReward(false);
    Frames(3);
    const PlayerData saved = save.Saved();
    EXPECT_EQ(saved.thunder, kMax);
    EXPECT_EQ(saved.lightning, kMax);
    EXPECT_EQ(hub->hud->txtThunder->text, std::to_string(kMax));
    hub->ClosePause();
}

TEST_F(AdsManagerTest, ARewardArrivingAfterItsBattleIsGoneIsStillSavedAndTouchesNothingOfIt) {
    StartLevel();
    const int thunder = save.Data().thunder;
    ads->SetReward("kelm-rewarded-thunder", {"ThunderCharge", 3.0});
    Manager().RequestAdReward(true);
    hub->ShowIndicator(true);
    world.LoadNow("Menu");  // the battle is left before the client answers
    Frames(3);
    EXPECT_EQ(save.Saved().thunder, thunder + 3);

    // A revival earned for a battle that is gone revives nobody, in this scene or the next.
    StartLevel();
    Manager().RequestAdRewardRevival();
    // No frame is stepped between the request and this new level, so the answer can only arrive
    // once the battle that asked is gone.
    StartLevel();
    Frames(3);
    EXPECT_FALSE(Manager().runRevival);
    EXPECT_EQ(control->player->health, 3);
    EXPECT_FALSE(Shown(hub->revivalUI));
}

TEST_F(AdsManagerTest, TwoBannerRequestsLeaveOneBannerShownOnlyWhenAllowed) {
    StartLevel();
    // The flag decides whether the banner is visible, not whether it is made: one banner exists
    // here although it stays hidden.
    CrossScene::Instance()->canShowBanner = false;
    Manager().RequestBanner();
    Manager().RequestBanner();
    Frames(2);
    EXPECT_EQ(ads->LiveCount(engine::Ad::Kind::Banner), 1);
    EXPECT_FALSE(Manager().bannerView->Visible()) << "not while a battle is being played";
    CrossScene::Instance()->canShowBanner = true;
    Manager().RequestBanner();
    Frames(2);
    EXPECT_TRUE(Manager().bannerView->Visible());
    StartLevel();
    EXPECT_FALSE(Manager().bannerView->Visible()) << "a battle start hides it";
}

TEST_F(AdsManagerTest, TheEndShopAsksForTheInterstitialOfTheOutcome) {
    for (const bool won : {true, false}) {
        SCOPED_TRACE(won ? "won" : "lost");
        StartLevel();
        // The outcome is set by hand because ShowShopUI picks the interstitial by it; no battle
        // has to be fought.
        control->gameWin = won;
        control->ShowShopUI();
        EXPECT_TRUE(Shown(hub->indicatorUI)) << "while it loads";
        const std::string unit = won ? "kelm-interstitial-win" : "kelm-interstitial-lose";
        EXPECT_EQ(Count("CreateInterstitial " + unit), 1);
        // The won pass runs first, so the banner created by the lost pass is the second in the
        // log.
        EXPECT_EQ(Count("CreateBanner kelm-banner-top Top"), won ? 1 : 2);
        Frames(2);
        EXPECT_FALSE(Shown(hub->indicatorUI)) << "hidden as it loads";
    }
}

TEST_F(AdsManagerTest, TheShopAdButtonAsksForTheRewardOfItsOffer) {
    StartLevel();
    control->ShowShopUI();
    Frames(1);
    ShopUIList& shop = *hub->shopPanel;
    const auto& offers = shop.shopDataBase->shopItems;
    for (std::size_t i = 0; i < offers.size(); ++i) {
        shop.AdsReward(offers[i]);
        const bool thunder = offers[i].shopItemType == ShopItem::ShopItemType::Thunder;
        // No frame is stepped first, so AdsReward must have made its request by the time it
        // returns, as the last call in the log.
        EXPECT_EQ(ads->Calls().back().find(thunder ? "thunder" : "lightning") != std::string::npos, true)
            << ads->Calls().back();
    }
}

}  // namespace
}  // namespace game
