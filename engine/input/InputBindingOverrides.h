#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/input/ControlPath.h"

namespace engine {

class InputActionAsset;

// The player's own controls, laid over an action asset that stays as it was read: for a button
// action and a device, the control that replaces the action's first single binding of that
// device (or joins the action, when it has none there). Stored apart from the asset:
//   {"bindings": {"Fire": {"Keyboard": "<Keyboard>/f", "Gamepad": "<Gamepad>/rightShoulder"}}}
// Only keyboard and gamepad buttons are rebound; composites (the arrows and WASD of a 2D vector)
// and sticks keep the asset's controls, and count when two actions would share one.
class InputBindingOverrides {
public:
    // action name -> device -> control path
    std::map<std::string, std::map<InputDeviceKind, std::string>, std::less<>> paths;

    // Throws ContentError naming fileName, the JSON path and the problem: not JSON, an unknown
    // key or device, a path that names no control, a control of another device or not a button.
    static InputBindingOverrides Parse(const std::string& text, const std::string& fileName);
    // Parse of the file; a missing file gives no overrides. Read errors throw ContentError too.
    static InputBindingOverrides Load(const std::filesystem::path& file);
    std::string ToJson() const;
    // Atomically (a temporary renamed over the file), creating the folder; false with a reason.
    bool Save(const std::filesystem::path& file, std::string& error) const;

    // Why these cannot lie over the asset, or nullopt: an action the asset lacks or that is no
    // button, or two actions on one control ("Fire and Throw would both be <Keyboard>/space").
    std::optional<std::string> Problem(const InputActionAsset& asset) const;
    // Lays them over the asset's own bindings, in place of whatever overrides lay there before
    // (no overrides: the asset's controls again); throws InputActionError with Problem's
    // message when there is one, changing nothing.
    void ApplyTo(InputActionAsset& asset) const;
    // The control the action answers to on the device once these apply ("" when none).
    std::string PathOf(const InputActionAsset& asset, std::string_view action, InputDeviceKind device) const;

    bool operator==(const InputBindingOverrides&) const = default;
};

}  // namespace engine
