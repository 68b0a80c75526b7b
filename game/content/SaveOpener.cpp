/*
 * Creates the player database first, then registers report sections that read from it.
 */
#include "game/content/SaveOpener.h"

#include <nlohmann/json.hpp>

#include "engine/core/Report.h"
#include "engine/core/World.h"
#include "game/data/CoinLedger.h"
#include "game/data/PlayerDatabase.h"
#include "game/data/SaveReport.h"

namespace game {

void SaveOpener::OnCreate() {
    PlayerDatabase::create();
    // The callbacks look the instance up when they run, so a section shows the data of that
    // moment.
    GetWorld().GetService<engine::Report>().SetSection(
        "save", [] { return SaveReport(PlayerDatabase::instance()->playerData); });
    GetWorld().GetService<engine::Report>().SetSection(
        "ledger", [] { return CoinLedgerReport(PlayerDatabase::instance()->Ledger()); });
}

}  // namespace game
