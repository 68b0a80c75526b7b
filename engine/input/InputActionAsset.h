#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/ControlPath.h"
#include "engine/input/InputActionMap.h"
#include "engine/input/InputBinding.h"

namespace engine {

// A set of action maps read from JSON:
//   {"name": "PlayerInput", "maps": [{"name": "PlayerAction", "id": "...",
//     "actions": [{"name": "Move", "type": "Value", "id": "...", "expectedControlType": "Vector2",
//                  "processors": "", "interactions": ""}, ...],
//     "bindings": [{"name": "", "id": "...", "path": "<Gamepad>/leftStick", "interactions": "",
//                   "processors": "", "groups": "", "action": "Move", "isComposite": false,
//                   "isPartOfComposite": false}, ...]}],
//    "controlSchemes": []}
// Action types: "Value", "Button", "PassThrough". A composite entry's path is "2DVector",
// optionally with a mode, "2DVector(mode=DigitalNormalized|Digital|Analog)" or mode=0|1|2;
// the default, DigitalNormalized, gives a vector of length at most 1. Keys the reader does
// not know are ignored; known keys of the wrong type, unknown control paths, bindings of
// unknown actions and processors or interactions (none are supported) are errors.
class InputActionAsset {
public:
    // Throws ContentError naming fileName, the JSON path and the problem.
    static std::unique_ptr<InputActionAsset> FromJson(const std::string& text, const std::string& fileName);

    explicit InputActionAsset(std::string name) : name_(std::move(name)) {}
    InputActionAsset(const InputActionAsset&) = delete;
    InputActionAsset& operator=(const InputActionAsset&) = delete;

    const std::string& Name() const { return name_; }
    const std::vector<std::unique_ptr<InputActionMap>>& Maps() const { return maps_; }
    const std::vector<InputControlScheme>& ControlSchemes() const { return controlSchemes_; }

    // The map of that name, or nullptr; with throwIfNotFound an InputActionError instead.
    InputActionMap* FindActionMap(std::string_view name, bool throwIfNotFound = false) const;
    // "Map/Action", or an action name searched in every map.
    InputAction* FindAction(std::string_view name, bool throwIfNotFound = false) const;
    bool Contains(const InputAction& action) const;
    // Every action of every map, in order.
    std::vector<InputAction*> Actions() const;

    void Enable();
    void Disable();

    // Only bindings that match the mask are used; nullopt uses all.
    const std::optional<InputBindingMask>& BindingMask() const { return bindingMask_; }
    void SetBindingMask(std::optional<InputBindingMask> mask) { bindingMask_ = std::move(mask); }
    // Only controls of these devices are used; nullopt uses every device.
    const std::optional<std::vector<InputDeviceKind>>& Devices() const { return devices_; }
    void SetDevices(std::optional<std::vector<InputDeviceKind>> devices) { devices_ = std::move(devices); }

    InputActionMap& AddMap(std::string name, std::string id);

private:
    std::string name_;
    std::vector<std::unique_ptr<InputActionMap>> maps_;
    std::vector<InputControlScheme> controlSchemes_;
    std::optional<InputBindingMask> bindingMask_;
    std::optional<std::vector<InputDeviceKind>> devices_;
};

}  // namespace engine
