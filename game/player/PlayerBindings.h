#pragma once

#include <filesystem>
#include <string>

#include "engine/input/InputBindingOverrides.h"

namespace game {

// The player's own keys and pad buttons for the hero's actions on this device, laid over the
// stored asset by every PlayerInput, the ones alive when they change too. They live in bindings.json beside
// the settings (engine::Settings::ConfigFolder()); on the web page that folder is kept in IndexedDB. A file
// that cannot be read, or whose controls cannot lie over the asset (two actions on one control), never stops
// the game: the asset's own controls apply, the fault is said once on standard error and kept for the
// controls panel, and the file stays as it is until the player changes a control (then it is kept beside the
// new one as bindings.json.broken).
class PlayerBindings {
public:
    // ConfigFolder()/bindings.json unless SetFile chose another; empty when there is no folder.
    static std::filesystem::path File();
    static void SetFile(std::filesystem::path file);

    // Read from File() on first use. Main thread.
    static const engine::InputBindingOverrides& Current();
    // The fault of the file read, or empty.
    static const std::string& FileError();
    // Checks them against the stored asset, writes them and lays them over every PlayerInput
    // alive. False with the reason (two actions on one control, a write that failed) and nothing
    // changed.
    static bool Set(engine::InputBindingOverrides overrides, std::string& error);
    // Forgets what was read (tests).
    static void Reset();
};

}  // namespace game
