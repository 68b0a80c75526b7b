/*
 * Keeps one process-wide copy of the player's control overrides and of their file's fault, read on
 * demand. Current and FileError fill the slot through Load on first use. Set goes the other way:
 * it checks, saves, replaces the slot and then hands the result to the live inputs. SetFile and
 * Reset empty the slot, so the next reader loads again.
 */
#include "game/player/PlayerBindings.h"

#include <iostream>
#include <memory>
#include <optional>
#include <system_error>

#include "engine/input/InputActionAsset.h"
#include "engine/platform/Settings.h"
#include "game/player/PlayerInput.h"
#include "game/player/PlayerInputAsset.h"

namespace game {
namespace {

struct Loaded {
    engine::InputBindingOverrides overrides;
    std::string error;
};

// Empty means not read yet. A failed read still fills it, so a bad file is reported once and not
// at each call.
std::optional<Loaded>& Slot() {
    static std::optional<Loaded> loaded;
    return loaded;
}

std::filesystem::path& FileOverride() {
    static std::filesystem::path file;
    return file;
}

std::unique_ptr<engine::InputActionAsset> StoredAsset() {
    return engine::InputActionAsset::FromJson(kPlayerInputAssetJson, "PlayerInput");
}

Loaded Load(const std::filesystem::path& file) {
    Loaded loaded;
    if (file.empty()) return loaded;
    try {
        loaded.overrides = engine::InputBindingOverrides::Load(file);
        if (const auto problem = loaded.overrides.Problem(*StoredAsset())) {
            loaded.error = file.string() + ": at /bindings: " + *problem;
        }
    } catch (const std::runtime_error& error) {
        loaded.error = error.what();
    }
    // A load failure arrives as an exception and a clash as a returned problem; either one drops
    // the overrides as a whole.
    if (!loaded.error.empty()) {
        loaded.overrides = {};
        std::cerr << "kelm: " << loaded.error << "; the default controls apply\n";
    }
    return loaded;
}

}  // namespace

std::filesystem::path PlayerBindings::File() {
    if (!FileOverride().empty()) return FileOverride();
    const std::filesystem::path folder = engine::Settings::ConfigFolder();
    return folder.empty() ? std::filesystem::path() : folder / "bindings.json";
}

void PlayerBindings::SetFile(std::filesystem::path file) {
    FileOverride() = std::move(file);
    Reset();
}

const engine::InputBindingOverrides& PlayerBindings::Current() {
    auto& slot = Slot();
    if (!slot) slot = Load(File());
    return slot->overrides;
}

const std::string& PlayerBindings::FileError() {
    // Fills the slot first, since dereferencing an empty optional is undefined.
    Current();
    return Slot()->error;
}

bool PlayerBindings::Set(engine::InputBindingOverrides overrides, std::string& error) {
    if (const auto problem = overrides.Problem(*StoredAsset())) {
        error = *problem;
        return false;
    }
    const std::filesystem::path file = File();
    if (file.empty()) {
        error = "no folder for the settings (neither XDG_CONFIG_HOME nor HOME is set)";
        return false;
    }
    // FileError may read the file for the first time here, so this must come before Save replaces
    // it. A failed rename does not stop the save.
    if (!FileError().empty()) {
        // The player's broken file is kept, not lost under the new one.
        std::error_code ignored;
        std::filesystem::rename(file, file.string() + ".broken", ignored);
    }
    if (!overrides.Save(file, error)) {
        error = file.string() + ": " + error;
        return false;
    }
    // The overrides are moved into the slot, so the next line has to use the slot's copy. The
    // empty error clears the old fault.
    Slot() = Loaded{std::move(overrides), {}};
    PlayerInput::LayBindingsOverAll(Slot()->overrides);
    return true;
}

void PlayerBindings::Reset() {
    Slot().reset();
}

}  // namespace game
