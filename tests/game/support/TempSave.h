#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>

#include "engine/platform/DataDirectory.h"
#include "game/data/PlayerDatabase.h"

namespace game::testing {

// The save data in a fresh temporary folder for one test; the database ends with it.
class TempSave {
public:
    TempSave() {
        std::string pattern = (std::filesystem::temp_directory_path() / "kelm-save-XXXXXX").string();
        folder_ = mkdtemp(pattern.data());
        engine::SetPersistentDataPath(folder_);
        PlayerDatabase::create();
    }
    ~TempSave() {
        PlayerDatabase::DestroyInstance();
        std::filesystem::remove_all(folder_);
    }
    TempSave(const TempSave&) = delete;
    TempSave& operator=(const TempSave&) = delete;

    PlayerData& Data() { return PlayerDatabase::instance()->playerData; }
    // What the file holds: the record as a fresh run would read it.
    PlayerData Saved() {
        PlayerDatabase::instance()->loadData();
        return Data();
    }

private:
    std::filesystem::path folder_;
};

}  // namespace game::testing
