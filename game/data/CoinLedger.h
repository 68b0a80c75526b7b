#pragma once

#include <cstdint>

#include <nlohmann/json_fwd.hpp>

namespace game {

// The flows of coins through the saved balance in one run, kept beside the record so that a
// check from outside (the run report's "ledger" section) can account for every coin:
// opened + earned - revivals - purchases equals the balance at any moment. Each flow counts what
// the balance actually moved, so a credit cut short at the 32-bit limit counts only what it
// added. 64-bit sums: a long run may move more than one balance can hold.
struct CoinLedger {
    std::int64_t opened = 0;     // the balance as the run opened the save
    std::int64_t earned = 0;     // credited at the ends of battles
    std::int64_t revivals = 0;   // paid for revivals
    std::int64_t purchases = 0;  // paid in the shop
    int revivalsPaid = 0;        // how many revivals were paid with coins
    int itemsBought = 0;         // how many shop items were bought

    // The balance the flows account for.
    std::int64_t Balance() const { return opened + earned - revivals - purchases; }
};

// The "ledger" section of the run report: the fields above by name, and "balance".
nlohmann::json CoinLedgerReport(const CoinLedger& ledger);

}  // namespace game
