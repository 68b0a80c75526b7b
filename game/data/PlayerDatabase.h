#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "game/data/CoinLedger.h"
#include "game/data/PlayerData.h"
#include "game/data/SaveFile.h"

namespace game {

// Holds the save record for the whole run and keeps the save file in step with it. One
// instance per run, made by create(); not tied to any scene. Main thread only.
//
// The file is replaced whole and atomically on every save, so it always holds one complete
// record, the old or the new. A file that exists but cannot be read or parsed is kept aside
// under a name of its own ("<file>.bad", "<file>.bad-2", …), the record carries on from what
// it holds (the defaults at start-up), and a fresh file is written. A save that fails leaves the
// record in memory and the old file as they are, and so does every save while an unreadable
// file cannot be kept aside; the first failure of a run of failures is
// reported on standard error, the rest are quiet until a save succeeds again.
class PlayerDatabase {
public:
    // "quillmarsh.kelm.save", in engine::PersistentDataPath().
    static constexpr std::string_view fileName = "quillmarsh.kelm.save";

    // Makes the instance on the first call (its record holds the defaults), then loads the save
    // file if it exists, or writes a new one holding the record. A later call keeps the
    // instance and reloads the record from the file, unless the record holds progress the file
    // lacks (its last save failed): then the record stays as it is and the save is tried again,
    // so a scene that opens the save data never throws away what only memory holds.
    static PlayerDatabase& create();
    // The instance, or nullptr before create(). Never creates it.
    static PlayerDatabase* instance() { return m_Instance.get(); }
    // Ends the instance (end of the run, and between tests); instance() is nullptr afterwards.
    static void DestroyInstance() { m_Instance.reset(); }

    // Reads the file into the existing record, field by field; nothing changes when the file
    // does not exist. A bad file is kept aside and replaced by a file holding the record.
    void loadData();
    // Writes the record to the file. Call it at once after every change of the record. A
    // record the file already holds, in a file nobody touched since this instance last wrote or
    // read it, is not written again: the disk would only be asked to hold what it holds.
    void Save();

    // Saves made while one exists (on the main thread) wait for the last one to end and make a
    // single write then, if any was asked for: one operation that changes the record in several
    // steps and saves after each writes the file once, before it returns.
    class SaveScope {
    public:
        SaveScope();
        ~SaveScope();
        SaveScope(const SaveScope&) = delete;
        SaveScope& operator=(const SaveScope&) = delete;
    };

    // The save file's full path: the persistent data folder, then fileName.
    static std::filesystem::path FilePath();

    // Library name written into the file's type records: a setting of the build.
    static std::string_view LibraryName();

    // The record. Its address stays the same for the whole run. Change the coin balance through
    // CreditCoins and PayCoins, so that the ledger accounts for it.
    PlayerData playerData;

    // What a payment of coins buys, for the ledger.
    enum class CoinPayment { Revival, Purchase };
    // Adds a battle's coins (0 or more) to the balance, stopping at the 32-bit limit, and counts
    // what was added in the ledger. Returns that. The caller saves.
    std::int32_t CreditCoins(std::int32_t amount);
    // Takes price (0 or more) from the balance and counts it in the ledger; false, and nothing
    // changes, when the balance is less than the price. The caller saves.
    bool PayCoins(std::int32_t price, CoinPayment what);
    // The run's flows of coins; `opened` is the balance create() first read (or wrote).
    const CoinLedger& Ledger() const { return ledger_; }

private:
    PlayerDatabase() = default;
    // Writes the record to the file, like Save; create() uses it to make the first file.
    void newSave();
    bool Write();

    static std::unique_ptr<PlayerDatabase> m_Instance;
    // Set after a reported failure, cleared by the next save that succeeds: while set, the
    // record holds progress the file lacks.
    bool writeFailing_ = false;
    // An unreadable file that could not be kept aside (a thousand kept copies, a full disk):
    // no save may replace it until a later attempt sets it aside.
    bool unreadableInPlace_ = false;
    CoinLedger ledger_;
    // What the file held when this instance last wrote or read it, and the file's stamp then;
    // none until it has, or once the file is known to hold something else.
    struct OnDisk {
        std::vector<std::uint8_t> bytes;
        SaveFile::Stamp stamp;
    };
    std::optional<OnDisk> onDisk_;
    // Open SaveScopes (of any instance: they outlive none), and a save asked for within them.
    static int scopes_;
    static bool saveWaiting_;
};

}  // namespace game
