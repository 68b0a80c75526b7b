/*
 * Turns a coin ledger into a JSON object, the balance worked out from the four flows at the call
 * rather than read from a stored total.
 */
#include "game/data/CoinLedger.h"

#include <nlohmann/json.hpp>

namespace game {

nlohmann::json CoinLedgerReport(const CoinLedger& ledger) {
    return {{"opened", ledger.opened},
            {"earned", ledger.earned},
            {"revivals", ledger.revivals},
            {"purchases", ledger.purchases},
            {"revivalsPaid", ledger.revivalsPaid},
            {"itemsBought", ledger.itemsBought},
            {"balance", ledger.Balance()}};
}

}  // namespace game
