/*
 * Reads, writes and checks the player's rebinds and lays them over an action asset. Parse and Load
 * turn JSON into the paths map, and ToJson and Save turn it back. Place is the shared core: it
 * works out which control each binding entry would have, reading the asset's own paths rather than
 * the current ones, so the result does not depend on overrides applied earlier. Problem looks for
 * clashes in that list, ApplyTo writes it into the maps and PathOf searches it.
 */
#include "engine/input/InputBindingOverrides.h"

#include <nlohmann/json.hpp>
#include <vector>

#include "engine/core/ContentError.h"
#include "engine/core/JsonText.h"
#include "engine/input/InputActionAsset.h"
#include "engine/input/InputActionError.h"
#include "engine/platform/Files.h"

namespace engine {
namespace {

using Json = nlohmann::json;

// A bindings file is a few hundred bytes.
constexpr std::size_t kMaxBindingsBytes = 1 << 16;

bool Rebindable(InputDeviceKind device) {
    return device == InputDeviceKind::Keyboard || device == InputDeviceKind::Gamepad;
}

// One control an action answers to once the overrides apply; `entry` is the binding entry it
// replaces, or -1 for one the overrides add.
struct Placed {
    InputAction* action;
    int entry;
    ControlId control;
};

// Every control of every action with the overrides laid over the asset's own (whatever lies over
// the asset now); the asset is left alone.
std::vector<Placed> Place(const InputActionAsset& asset, const InputBindingOverrides& overrides) {
    std::vector<Placed> placed;
    for (const auto& map : asset.Maps()) {
        for (const auto& action : map->Actions()) {
            // Overrides are keyed by the bare action name, so actions of the same name in two maps
            // both take the override.
            const auto found = overrides.paths.find(action->Name());
            std::map<InputDeviceKind, bool> replaced;
            // Stopping at AssetBindingCount leaves out entries that an earlier ApplyTo appended.
            for (std::size_t i = 0; i < map->AssetBindingCount(); ++i) {
                const InputBinding& binding = map->Bindings()[i];
                if (binding.action != action->Name() || binding.isComposite) continue;
                auto control = ControlPath::Parse(map->AssetPath(i));
                if (!control) continue;  // an unbound slot; the asset's reader refused other paths
                if (found != overrides.paths.end() && !binding.isPartOfComposite &&
                    !replaced[control->device]) {
                    // The first single binding of a device is marked even when the overrides name
                    // no control for that device; later ones keep the asset's control. With Fire
                    // on space and enter and an override of f, the result is f and enter.
                    replaced[control->device] = true;
                    if (auto over = found->second.find(control->device); over != found->second.end()) {
                        control = ControlPath::Parse(over->second);
                    }
                }
                placed.push_back({action.get(), static_cast<int>(i), *control});
            }
            if (found == overrides.paths.end()) continue;
            for (const auto& [device, path] : found->second) {
                // A device without a single binding to replace gets an added control. The
                // dereference needs a path that names a control, which Parse has checked for paths
                // read from JSON.
                if (!replaced[device]) placed.push_back({action.get(), -1, *ControlPath::Parse(path)});
            }
        }
    }
    return placed;
}

}  // namespace

InputBindingOverrides InputBindingOverrides::Parse(const std::string& text, const std::string& fileName) {
    const Json document = ParseJsonText(text, fileName);
    // Throws, so the code after a failed check does not run and may rely on what was checked.
    const auto fail = [&fileName](const std::string& path, const std::string& problem) {
        throw ContentError(fileName, path, problem);
    };
    if (!document.is_object()) fail("", "expected an object");
    InputBindingOverrides overrides;
    for (const auto& [key, value] : document.items()) {
        if (key != "bindings") fail("/" + key, "unknown key \"" + key + "\"; expected \"bindings\"");
        if (!value.is_object()) fail("/bindings", "expected an object of actions");
        for (const auto& [action, devices] : value.items()) {
            const std::string at = "/bindings/" + action;
            if (!devices.is_object()) fail(at, "expected an object of devices");
            for (const auto& [deviceName, path] : devices.items()) {
                const std::string here = at + "/" + deviceName;
                const auto device = ControlPath::DeviceFromName(deviceName);
                if (!device || !Rebindable(*device))
                    fail(here, "unknown device \"" + deviceName + "\"; expected Keyboard or Gamepad");
                if (!path.is_string()) fail(here, "expected a control path");
                std::string error;
                const auto control = ControlPath::Parse(path.get<std::string>(), &error);
                if (!control) fail(here, error);
                // Refuses an entry such as "Keyboard": "<Gamepad>/buttonSouth"; Place and PathOf
                // rely on the key and the control naming the same device.
                if (control->device != *device) fail(here, "a control of another device");
                if (ControlPath::Kind(*control) != ControlKind::Button) fail(here, "not a button");
                overrides.paths[action][*device] = path.get<std::string>();
            }
        }
    }
    return overrides;
}

InputBindingOverrides InputBindingOverrides::Load(const std::filesystem::path& file) {
    if (!Files::Exists(file)) return {};
    std::string text;
    std::string error;
    if (!Files::ReadText(file, kMaxBindingsBytes, text, error)) throw ContentError(file.string(), "", error);
    return Parse(text, file.string());
}

std::string InputBindingOverrides::ToJson() const {
    // Starting from an object makes empty overrides write {} here. A default Json would write
    // null, which Parse refuses.
    Json bindings = Json::object();
    for (const auto& [action, devices] : paths) {
        for (const auto& [device, path] : devices)
            bindings[action][std::string(ControlPath::DeviceName(device))] = path;
    }
    return Json{{"bindings", bindings}}.dump(2) + "\n";
}

bool InputBindingOverrides::Save(const std::filesystem::path& file, std::string& error) const {
    // A bare file name has no parent folder to create.
    if (file.has_parent_path() && !Files::CreateFolders(file.parent_path(), error)) return false;
    return Files::WriteAtomically(file, ToJson(), error);
}

std::optional<std::string> InputBindingOverrides::Problem(const InputActionAsset& asset) const {
    for (const auto& [name, devices] : paths) {
        const InputAction* action = asset.FindAction(name);
        if (action == nullptr) return "no action \"" + name + "\" in \"" + asset.Name() + "\"";
        if (action->Type() != InputActionType::Button) return "\"" + name + "\" is not a button";
    }
    const std::vector<Placed> placed = Place(asset, *this);
    for (std::size_t i = 0; i < placed.size(); ++i) {
        for (std::size_t j = 0; j < i; ++j) {
            // One action may hold the same control twice; the clash is between different actions.
            // Composite parts are in the list too, so a button put on a movement key is caught.
            // The earlier action in asset order is named first.
            if (placed[i].control == placed[j].control && placed[i].action != placed[j].action) {
                return placed[j].action->Name() + " and " + placed[i].action->Name() + " would both be " +
                       ControlPath::ToString(placed[i].control);
            }
        }
    }
    return std::nullopt;
}

void InputBindingOverrides::ApplyTo(InputActionAsset& asset) const {
    // Checked before the first change, so a throw leaves the maps as they were.
    if (const auto problem = Problem(asset)) throw InputActionError(*problem);
    const std::vector<Placed> placed = Place(asset, *this);
    // Old overrides come off first. That brings the entries back to the asset's count and order,
    // which the indices in placed refer to.
    for (const auto& map : asset.Maps()) map->RestoreAssetBindings();
    for (const Placed& place : placed) {
        InputActionMap& map = place.action->Map();
        // Added entries go behind the asset's, so the entry indices still to come in this loop
        // stay right.
        if (place.entry < 0) {
            InputBinding added;
            added.path = ControlPath::ToString(place.control);
            added.action = place.action->Name();
            map.AddOverrideBinding(std::move(added), place.control);
            continue;
        }
        const InputBinding& binding = map.Bindings()[static_cast<std::size_t>(place.entry)];
        // Entries that already have the right path are left alone, which spares their actions a
        // rebind.
        if (!binding.isPartOfComposite && binding.path != ControlPath::ToString(place.control)) {
            map.SetBindingPath(static_cast<std::size_t>(place.entry), place.control);
        }
    }
}

std::string InputBindingOverrides::PathOf(const InputActionAsset& asset, std::string_view action,
                                          InputDeviceKind device) const {
    for (const Placed& place : Place(asset, *this)) {
        // The first match wins, in the asset's binding order with added controls last. Sticks are
        // passed over by the Button test.
        if (place.action->Name() == action && place.control.device == device &&
            ControlPath::Kind(place.control) == ControlKind::Button) {
            return ControlPath::ToString(place.control);
        }
    }
    return {};
}

}  // namespace engine
