#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/core/Report.h"
#include "game/data/PlayerDatabase.h"
#include "game/frontend/ShopItemUI.h"
#include "tests/game/support/PanelsFixture.h"

namespace game {
namespace {

constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();

struct LedgerCase {
    std::int32_t opened;
    std::int64_t earned;  // 30 + 12, less what the limit cut off
};

class CoinLedgerTest : public testing::PanelsFixture {
protected:
    // A save file that holds this balance, opened as a new run opens it.
    void OpenWith(std::int32_t coins) {
        save.Data().coins = coins;
        PlayerDatabase::instance()->Save();
        PlayerDatabase::DestroyInstance();
        PlayerDatabase::create();
    }
    nlohmann::json Report() {
        nlohmann::json out = nlohmann::json::object();
        world.GetService<engine::Report>().Fill(out);
        return out;
    }
};

class CoinLedgerBattleTest : public CoinLedgerTest, public ::testing::WithParamInterface<LedgerCase> {};

// A battle through the shipped scenes: coins earned, the last life lost, a paid revival, more
// coins, a second defeat declined, and a purchase in the shop. Every flow is counted as the
// balance moved, and the flows add up to what the file holds, at the 32-bit limit too.
TEST_P(CoinLedgerBattleTest, TheFlowsOfABattleWithARevivalAndAPurchaseAddUpToTheSavedBalance) {
    const LedgerCase& c = GetParam();
    OpenWith(c.opened);
    StartLevel();
    PlayerController& hero = *control->player;
    hero.UpdateCoins(30);
    LoseAndOpenRevival();
    ASSERT_TRUE(Click("BattleUI/Revival/Panel/Coins"));
    Seconds(4.0);  // past the revival's protection
    hero.UpdateCoins(12);
    LoseAndOpenRevival();
    ASSERT_TRUE(Click("BattleUI/Revival/Panel/NoThanks"));
    Frames(1);
    ShopUIList& shop = *hub->shopPanel;
    ASSERT_TRUE(Shown(hub->shopUI));
    auto& row = *shop.listRoot->Children().at(0)->Owner().GetComponent<ShopItemUI>();
    ASSERT_TRUE(row.buttonBuy->Click());
    const std::int64_t price = shop.shopDataBase->shopItems.at(0).itemPrice;

    const CoinLedger& ledger = PlayerDatabase::instance()->Ledger();
    EXPECT_EQ(ledger.opened, c.opened);
    EXPECT_EQ(ledger.earned, c.earned);
    EXPECT_EQ(ledger.revivals, 75);
    EXPECT_EQ(ledger.purchases, price);
    EXPECT_EQ(ledger.revivalsPaid, 1);
    EXPECT_EQ(ledger.itemsBought, 1);
    EXPECT_EQ(ledger.Balance(), save.Saved().coins);

    const nlohmann::json report = Report();
    EXPECT_EQ(report.at("ledger").at("balance"), report.at("save").at("coins"));
    EXPECT_EQ(report.at("ledger").at("earned"), c.earned);
}

INSTANTIATE_TEST_SUITE_P(Balances, CoinLedgerBattleTest,
                         ::testing::Values(LedgerCase{200, 42}, LedgerCase{kMax - 10, 10 + 12}));

TEST_F(CoinLedgerTest, ARefusedPaymentMovesNothing) {
    OpenWith(50);
    PlayerDatabase& database = *PlayerDatabase::instance();
    EXPECT_FALSE(database.PayCoins(75, PlayerDatabase::CoinPayment::Revival));
    EXPECT_FALSE(database.PayCoins(60, PlayerDatabase::CoinPayment::Purchase));
    EXPECT_EQ(database.playerData.coins, 50);
    EXPECT_EQ(database.Ledger().Balance(), 50);
    EXPECT_EQ(database.Ledger().revivalsPaid + database.Ledger().itemsBought, 0);
}

}  // namespace
}  // namespace game
