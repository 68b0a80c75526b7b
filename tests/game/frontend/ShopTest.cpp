/*
 * Checks what a purchase does to the coins, the charges and the texts in both the end-of-battle
 * shop and the pause shop, and when the pause panel may open. OpenShop gives the first of them a
 * catalogue made by the test, and Row reaches its rows by index; the pause shop keeps the shipped
 * offers. Balances are written into the live save before a panel opens, and the tests then look at
 * whether the panel, its rows and the stored save agree with them.
 */
#include <cstdint>
#include <limits>

#include "engine/input/InputSystem.h"
#include "engine/ui/UiImage.h"
#include "game/frontend/HUD.h"
#include "game/frontend/ShopItemUI.h"
#include "tests/game/support/PanelsFixture.h"

namespace game {
namespace {

class ShopTest : public testing::PanelsFixture {
protected:
    // The end-of-battle shop with a catalogue of its own, opened.
    ShopUIList& OpenShop(std::vector<ShopItem> offers, bool won = false) {
        // StartLevel comes first because hub and control must belong to the new battle. The result
        // and the catalogue are set before ShowShopUI, so that the panel finds them when it opens.
        StartLevel();
        control->gameWin = won;
        ShopUIList& shop = *hub->shopPanel;
        shop.shopDataBase = std::make_shared<const ShopDataBase>(ShopDataBase{std::move(offers)});
        control->ShowShopUI();
        Frames(1);
        return shop;
    }
    // Quantity comes before price: Lightning(5, 150) offers five charges for 150 coins.
    static ShopItem Lightning(int quantity, int price) {
        return {"Spark", quantity, price, nullptr, ShopItem::ShopItemType::Lightning};
    }
    // Rows stand in the order of the offers. at() throws for a row that does not exist, so a
    // missing row fails the test instead of reading past the end.
    ShopItemUI& Row(const ShopUIList& shop, std::size_t i) {
        return *shop.listRoot->Children().at(i)->Owner().GetComponent<ShopItemUI>();
    }
};

TEST_F(ShopTest, ARowReadsItsOfferAndAPurchaseDisablesWhatTheBalanceNoLongerPays) {
    // One purchase leaves 200 - 150 = 50, too little for the same offer again, so the row that was
    // clicked must turn itself off.
    save.Data().coins = 200;
    const int lightning = save.Data().lightning;
    ShopUIList& shop = OpenShop({Lightning(5, 150)});
    ShopItemUI& row = Row(shop, 0);
    EXPECT_EQ(row.quantityText->text, "5x");
    EXPECT_EQ(row.priceText->text, "150");
    EXPECT_TRUE(row.buttonBuy->TakesClicks());
    ASSERT_TRUE(row.buttonBuy->Click());
    const PlayerData saved = save.Saved();
    EXPECT_EQ(saved.coins, 50);
    EXPECT_EQ(saved.lightning, lightning + 5);
    // Refusal shows in three places on the row: the button stops taking clicks, its sprite changes
    // and the price changes colour.
    EXPECT_FALSE(row.buttonBuy->interactable);
    EXPECT_EQ(row.buttonBuy->Target()->sprite, row.disabledButtonSprite);
    EXPECT_EQ(row.priceText->color, row.disabledPriceColor);
    EXPECT_EQ(shop.textInventoryCoins->text, "50");
    EXPECT_EQ(hub->hud->txtLightning->text, std::to_string(lightning + 5));
}

TEST_F(ShopTest, APriceEqualToTheBalanceCanBePaid) {
    // The price may use up the whole balance: 150 - 150 = 0.
    save.Data().coins = 150;
    ShopUIList& shop = OpenShop({Lightning(5, 150)});
    ASSERT_TRUE(Row(shop, 0).buttonBuy->Click());
    EXPECT_EQ(save.Saved().coins, 0);
}

TEST_F(ShopTest, ChargesBoughtIntoAStockNearTheLimitStopAtTheLimit) {
    constexpr int kMax = std::numeric_limits<std::int32_t>::max();
    save.Data().coins = 1000;
    // Five more charges would pass the limit by 3, and the full thunder stock has no room at all.
    // Both stop at kMax, yet both prices are taken: 1000 - 100 - 100 = 800.
    save.Data().lightning = kMax - 2;
    save.Data().thunder = kMax;
    ShopUIList& shop =
        OpenShop({Lightning(5, 100), {"Storm", 3, 100, nullptr, ShopItem::ShopItemType::Thunder}});
    ASSERT_TRUE(Row(shop, 0).buttonBuy->Click());
    ASSERT_TRUE(Row(shop, 1).buttonBuy->Click());
    const PlayerData saved = save.Saved();
    EXPECT_EQ(saved.lightning, kMax);
    EXPECT_EQ(saved.thunder, kMax);
    EXPECT_EQ(saved.coins, 800);
    EXPECT_EQ(shop.textInventoryLighting->text, std::to_string(kMax));
}

TEST_F(ShopTest, NoPurchaseTakesTheBalanceBelowZeroWhenItWentDownElsewhere) {
    save.Data().coins = 200;
    StartLevel();
    // Opened once while the balance is 200, so that the rows are bound and registered for
    // refreshing before the coins go.
    hub->OpenPause();
    ShopUIList& pause = *hub->shopPausePanel;
    ASSERT_FALSE(pause.m_RefreshCallback.empty());
    hub->ClosePause();
    save.Data().coins = 20;  // a coin revival, the other shop
    // A row bound earlier still asks with its offer; the live balance refuses it.
    const ShopItem& dear = pause.shopDataBase->shopItems.back();
    // Stands in for that earlier row by passing its offer straight to Buy. The last offer has to
    // cost more than 20 for this to be a refusal.
    pause.Buy(dear);
    EXPECT_EQ(save.Data().coins, 20);
    hub->OpenPause();
    for (std::size_t i = 0; i < pause.shopDataBase->shopItems.size(); ++i) {
        EXPECT_EQ(Row(pause, i).buttonBuy->interactable, pause.shopDataBase->shopItems[i].itemPrice <= 20)
            << "an enabled panel re-evaluates its rows";
    }
}

TEST_F(ShopTest, TheRatingButtonIsOfferedAfterAVictoryOnly) {
    // OpenShop starts a new level in each pass, so the button shown after the victory cannot
    // linger into the defeat.
    for (const bool won : {true, false}) {
        SCOPED_TRACE(won ? "won" : "lost");
        ShopUIList& shop = OpenShop({Lightning(1, 10)}, won);
        EXPECT_EQ(Shown(shop.btnRateUs), won);
    }
}

TEST_F(ShopTest, ThePauseShopShownAgainShowsTheCurrentStockWithTheSameRows) {
    save.Data().coins = 500;
    StartLevel();
    hub->OpenPause();
    ShopUIList& pause = *hub->shopPausePanel;
    EXPECT_EQ(pause.textInventoryCoins->text, "500");
    Frames(1);
    // The address of the first row is kept; finding the same one after reopening shows that the
    // rows were reused and not built again.
    engine::SceneObject* first = &pause.listRoot->Children().at(0)->Owner();
    hub->ClosePause();
    // Changed while the panel is closed, so the texts are right only if opening reads the stock
    // anew.
    save.Data().coins = 120;
    save.Data().thunder = 9;
    hub->OpenPause();
    EXPECT_EQ(pause.textInventoryCoins->text, "120");
    EXPECT_EQ(pause.textInventoryThunder->text, "9");
    EXPECT_EQ(&pause.listRoot->Children().at(0)->Owner(), first);
}

TEST_F(ShopTest, AnEmptyCatalogueGivesAnEmptyListAndStillTheStock) {
    save.Data().coins = 33;
    ShopUIList& shop = OpenShop({});
    EXPECT_TRUE(shop.listRoot->Children().empty());
    // Rows are what register for refreshing, so without offers nothing may be registered, while
    // the stock texts are still filled in.
    EXPECT_TRUE(shop.m_RefreshCallback.empty());
    EXPECT_EQ(shop.textInventoryCoins->text, "33");
}

TEST_F(ShopTest, OfflineTheAdButtonsHideAndNoAdvertisementIsAskedFor) {
    // Set before the shop opens, since the rows decide about their advertisement buttons from it.
    engine::NetworkReachability::SetOverride(false);
    ShopUIList& shop = OpenShop({Lightning(1, 10), Lightning(2, 20)});
    for (std::size_t i = 0; i < 2; ++i) EXPECT_FALSE(Shown(Row(shop, i).buttonAds));
    // rfind with position 0 matches only at the start of the text, so this rejects calls that
    // begin with Create and lets the others pass.
    for (const std::string& call : ads->Calls())
        EXPECT_EQ(call.rfind("Create", 0), std::string::npos) << call;
}

TEST_F(ShopTest, PauseStopsTimeAndResumeSetsItGoing) {
    StartLevel();
    ASSERT_TRUE(Click("BattleUI/HUD/Pause"));
    EXPECT_TRUE(Shown(hub->pauseUI));
    EXPECT_EQ(world.GetTime().timeScale, 0.0f);
    EXPECT_EQ(world.Find("TouchControls"), nullptr);
    // Clicked while the time scale is 0, so taking the click must not depend on game time moving
    // on.
    ASSERT_TRUE(Click("BattleUI/Pause/Panel/Resume"));
    EXPECT_FALSE(Shown(hub->pauseUI));
    EXPECT_EQ(world.GetTime().timeScale, 1.0f);
    EXPECT_NE(world.Find("TouchControls"), nullptr);
}

TEST_F(ShopTest, EscapeAndAPadsStartOpenThePauseOnlyWhenNoOtherPanelIs) {
    auto& input = world.GetService<engine::InputSystem>();
    for (const char* key : {"<Keyboard>/escape", "<Gamepad>/start"}) {
        SCOPED_TRACE(key);
        StartLevel();
        ASSERT_TRUE(input.Press(key));
        Frames(1);
        EXPECT_TRUE(Shown(hub->pauseUI));
        // Released before the second attempt, because only a new press could open the panel again;
        // a key still held would prove nothing.
        input.Release(key);
        hub->ClosePause();
        // Puts the offer up directly, without a defeat, so the open panel alone has to keep the
        // pause away.
        control->ShowRevivalUI();
        input.Press(key);
        Frames(1);
        EXPECT_FALSE(Shown(hub->pauseUI)) << "not over the revival offer";
        input.Release(key);
    }
}

}  // namespace
}  // namespace game
