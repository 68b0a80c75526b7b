/*
 * Moves one player record between memory and its save file. create() builds the single instance,
 * then loads the file or writes a first one; later calls reload, or retry the save if the last one
 * failed. Save passes to Write at once or, while a SaveScope is open, once the last scope closes.
 * writeFailing_, unreadableInPlace_ and onDisk_ carry the outcome of one load or write to the
 * next, and decide whether the file may be reread, replaced or left alone.
 */
#include "game/data/PlayerDatabase.h"

#include "engine/platform/Settings.h"

#include <iostream>
#include <string>
#include <system_error>
#include <vector>

#include "engine/platform/DataDirectory.h"
#include "game/data/PlayerDataFormat.h"
#include "game/data/SaturatingAdd.h"
#include "game/data/SaveFile.h"

namespace game {

std::unique_ptr<PlayerDatabase> PlayerDatabase::m_Instance;
int PlayerDatabase::scopes_ = 0;
bool PlayerDatabase::saveWaiting_ = false;

PlayerDatabase::SaveScope::SaveScope() {
    ++scopes_;
}

PlayerDatabase::SaveScope::~SaveScope() {
    // With two nested scopes the inner one lowers the count to 1 and returns; the outer one
    // reaches 0 and writes. By then the count no longer holds Save back.
    if (--scopes_ > 0 || !saveWaiting_) return;
    saveWaiting_ = false;
    // The instance may have been destroyed while the scope was open.
    if (m_Instance) m_Instance->Save();
}

std::filesystem::path PlayerDatabase::FilePath() {
    return engine::PersistentDataPath() / fileName;
}

std::string_view PlayerDatabase::LibraryName() {
    // The settings file may name another library; its default is the build setting.
    return engine::Settings::Current().saveLibraryName;
}

PlayerDatabase& PlayerDatabase::create() {
    // Noted before the instance is made, because the ledger's opening balance is taken on the
    // first call only, after the load; a reload must not move it.
    const bool opening = !m_Instance;
    if (opening) {
        m_Instance.reset(new PlayerDatabase());
    } else if (m_Instance->writeFailing_) {
        // Reading the file now would trade the progress of this run for an older record.
        m_Instance->Save();
        return *m_Instance;
    }
    std::error_code error;
    // symlink_status: a dangling link still counts as a file that is there (and unreadable).
    if (std::filesystem::exists(std::filesystem::symlink_status(FilePath(), error))) {
        m_Instance->loadData();
    } else {
        m_Instance->newSave();
    }
    if (opening) m_Instance->ledger_.opened = m_Instance->playerData.coins;
    return *m_Instance;
}

std::int32_t PlayerDatabase::CreditCoins(std::int32_t amount) {
    const std::int32_t before = playerData.coins;
    playerData.coins = SaturatingAdd(before, amount);
    // Counts what really went in: at a balance of 2147483640, a credit of 100 adds 7. The
    // subtraction is done in 64 bits so that it cannot overflow.
    const std::int64_t added = std::int64_t{playerData.coins} - before;
    ledger_.earned += added;
    return static_cast<std::int32_t>(added);
}

bool PlayerDatabase::PayCoins(std::int32_t price, CoinPayment what) {
    // A price equal to the balance is accepted and leaves 0.
    if (playerData.coins < price) return false;
    playerData.coins -= price;
    if (what == CoinPayment::Revival) {
        ledger_.revivals += price;
        ++ledger_.revivalsPaid;
    } else {
        ledger_.purchases += price;
        ++ledger_.itemsBought;
    }
    return true;
}

void PlayerDatabase::loadData() {
    const std::filesystem::path path = FilePath();
    std::error_code missing;
    if (!std::filesystem::exists(std::filesystem::symlink_status(path, missing))) return;

    std::vector<std::uint8_t> bytes;
    std::string error;
    std::optional<PlayerData> loaded;
    // Forgotten before the read, so that after a failed load Write has nothing to match against
    // and really writes.
    onDisk_.reset();
    // Taken before the read and compared with a second stamp after it; if they differ, the bytes
    // may not be what the file now holds.
    const std::optional<SaveFile::Stamp> before = SaveFile::StampOf(path);
    if (SaveFile::Read(path, PlayerDataFormat::kMaxBytes, bytes, error)) {
        loaded = PlayerDataFormat::Read(bytes, error);
    }
    // The record is touched only after the whole file has parsed, so a bad file cannot leave it
    // half loaded.
    if (loaded) {
        // Known only when the file stood still while it was read.
        if (before && before == SaveFile::StampOf(path)) onDisk_ = OnDisk{std::move(bytes), *before};
        playerData.coins = loaded->coins;
        playerData.lightning = loaded->lightning;
        playerData.thunder = loaded->thunder;
        playerData.levels = std::move(loaded->levels);
        playerData.guided = loaded->guided;
        playerData.win = loaded->win;
        return;
    }
    std::string keepError;
    const std::filesystem::path kept = SaveFile::KeepAside(path, keepError);
    if (kept.empty()) {
        // Without a copy aside, writing now would destroy the only copy of whatever the file
        // holds: saves wait until it can be set aside, and progress stays in memory meanwhile.
        std::cerr << "kelm: save file " << path.string() << " is unreadable (" << error << ") and "
                  << keepError << "; progress is kept in memory\n";
        // The first flag stops Write from replacing the file; the second makes create() retry the
        // save instead of reloading, and keeps Write from reporting the failure again.
        unreadableInPlace_ = true;
        writeFailing_ = true;
        return;
    }
    std::cerr << "kelm: save file " << path.string() << " is unreadable (" << error << "); kept it as "
              << kept.filename().string() << " and wrote a fresh one\n";
    // Writes the record as it stood before this load, or leaves that to the last open SaveScope.
    Save();
}

void PlayerDatabase::Save() {
    if (scopes_ > 0) {
        saveWaiting_ = true;
        return;
    }
    Write();
}

// Goes straight to Write, so the file is made at once even inside a SaveScope.
void PlayerDatabase::newSave() {
    Write();
}

bool PlayerDatabase::Write() {
    if (unreadableInPlace_) {
        std::string keepError;
        // Still no copy aside, so the file stays untouched; the next save tries again.
        if (SaveFile::KeepAside(FilePath(), keepError).empty()) return false;
        unreadableInPlace_ = false;
    }
    std::vector<std::uint8_t> bytes = PlayerDataFormat::Write(playerData, LibraryName());
    const std::filesystem::path path = FilePath();
    // Skips the write only if the bytes match and the stamp shows the file unchanged since. The
    // stamp is compared last, so the file system is asked only when the bytes are equal.
    if (onDisk_ && !writeFailing_ && onDisk_->bytes == bytes && SaveFile::StampOf(path) == onDisk_->stamp)
        return true;
    // Dropped before writing, so a failed write leaves no claim about the file's content.
    onDisk_.reset();
    std::string error;
    if (SaveFile::WriteAtomically(path, bytes, error)) {
        writeFailing_ = false;
        // Without a stamp onDisk_ stays empty, and the next save writes even an unchanged record.
        if (const std::optional<SaveFile::Stamp> stamp = SaveFile::StampOf(path))
            onDisk_ = OnDisk{std::move(bytes), *stamp};
        return true;
    }
    if (!writeFailing_) {
        std::cerr << "kelm: cannot save (" << error << "); progress is kept in memory\n";
        writeFailing_ = true;
    }
    return false;
}

}  // namespace game
