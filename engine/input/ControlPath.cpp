/*
 * Translates text such as "<Gamepad>/leftStick" into a device plus an index into that device's
 * control table, and back again. The tables are built once and then only read, so an index stays
 * valid for the whole run. Parse works from names to index, by way of DeviceFromName and IndexOf,
 * while ToString and Kind index the tables directly and do no range check. The position of an
 * entry is its identity, so reordering a table renumbers its controls.
 */
#include "engine/input/ControlPath.h"

#include <array>
#include <vector>

namespace engine {
namespace {

struct ControlInfo {
    std::string name;
    ControlKind kind;
};

// Indices follow the order of insertion: a-z take 0-25, the digits 26-35, the named keys 36-51,
// f1-f12 take 52-63 and back is 64.
std::vector<ControlInfo> KeyboardControls() {
    std::vector<ControlInfo> controls;
    for (char c = 'a'; c <= 'z'; ++c) controls.push_back({std::string(1, c), ControlKind::Button});
    for (char c = '0'; c <= '9'; ++c) controls.push_back({std::string(1, c), ControlKind::Button});
    for (const char* name :
         {"space", "enter", "escape", "tab", "backspace", "upArrow", "downArrow", "leftArrow", "rightArrow",
          "leftShift", "rightShift", "leftCtrl", "rightCtrl", "leftAlt", "rightAlt", "numpadEnter"}) {
        controls.push_back({name, ControlKind::Button});
    }
    for (int f = 1; f <= 12; ++f) controls.push_back({"f" + std::to_string(f), ControlKind::Button});
    controls.push_back({"back", ControlKind::Button});  // the system's back key: a phone's back button
    return controls;
}

// Buttons take 0-15, then leftStick is 16, rightStick 17 and dpad 18. The d-pad appears both as
// four buttons and as one vector.
std::vector<ControlInfo> GamepadControls() {
    std::vector<ControlInfo> controls;
    for (const char* name :
         {"buttonSouth", "buttonEast", "buttonWest", "buttonNorth", "leftShoulder", "rightShoulder",
          "leftTrigger", "rightTrigger", "start", "select", "leftStickPress", "rightStickPress", "dpad/up",
          "dpad/down", "dpad/left", "dpad/right"}) {
        controls.push_back({name, ControlKind::Button});
    }
    for (const char* name : {"leftStick", "rightStick", "dpad"})
        controls.push_back({name, ControlKind::Vector2});
    return controls;
}

std::vector<ControlInfo> MouseControls() {
    return {{"leftButton", ControlKind::Button},
            {"rightButton", ControlKind::Button},
            {"middleButton", ControlKind::Button},
            {"position", ControlKind::Vector2},
            {"scroll", ControlKind::Vector2}};
}

std::vector<ControlInfo> TouchscreenControls() {
    std::vector<ControlInfo> controls{{"press", ControlKind::Button}};
    // "press" holds index 0, so touch0 is index 1 and touch9 is index 10.
    for (int i = 0; i < 10; ++i) controls.push_back({"touch" + std::to_string(i), ControlKind::Button});
    controls.push_back({"position", ControlKind::Vector2});
    return controls;
}

// The four lists must stand in the order of the InputDeviceKind enumerators, because the
// enumerator's value picks the list.
const std::vector<ControlInfo>& Table(InputDeviceKind device) {
    static const std::array<std::vector<ControlInfo>, 4> tables{KeyboardControls(), GamepadControls(),
                                                                MouseControls(), TouchscreenControls()};
    return tables[static_cast<std::size_t>(device)];
}

// Same order as the enumerators again: DeviceFromName casts a position in this array straight to
// InputDeviceKind.
constexpr std::array<std::string_view, 4> kDeviceNames{"Keyboard", "Gamepad", "Mouse", "Touchscreen"};

}  // namespace

std::optional<ControlId> ControlPath::Parse(std::string_view path, std::string* error) {
    auto fail = [&](std::string reason) -> std::optional<ControlId> {
        if (error != nullptr) *error = std::move(reason);
        return std::nullopt;
    };
    const std::size_t close = path.find(">/");
    // The empty test must precede path[0]. Once '<' is known to be first, close is at least 1, so
    // close - 1 below cannot wrap.
    if (path.empty() || path[0] != '<' || close == std::string_view::npos) {
        return fail("expected a control path such as \"<Keyboard>/w\", got \"" + std::string(path) + "\"");
    }
    const auto device = DeviceFromName(path.substr(1, close - 1));
    if (!device)
        return fail("unknown device \"" + std::string(path.substr(1, close - 1)) + "\" in \"" +
                    std::string(path) + "\"");
    // In "<Keyboard>/w" close is 9, so the device is the 8 characters from 1 and the control
    // starts at 11. Only the first ">/" splits, which leaves "dpad/up" whole.
    const int index = IndexOf(*device, path.substr(close + 2));
    if (index < 0) return fail("unknown control \"" + std::string(path) + "\"");
    return ControlId{*device, index};
}

std::string ControlPath::ToString(ControlId control) {
    return "<" + std::string(DeviceName(control.device)) + ">/" +
           Table(control.device)[static_cast<std::size_t>(control.index)].name;
}

ControlKind ControlPath::Kind(ControlId control) {
    return Table(control.device)[static_cast<std::size_t>(control.index)].kind;
}

std::string_view ControlPath::DeviceName(InputDeviceKind device) {
    return kDeviceNames[static_cast<std::size_t>(device)];
}

std::optional<InputDeviceKind> ControlPath::DeviceFromName(std::string_view name) {
    for (std::size_t i = 0; i < kDeviceNames.size(); ++i) {
        if (kDeviceNames[i] == name) return static_cast<InputDeviceKind>(i);
    }
    return std::nullopt;
}

int ControlPath::ControlCount(InputDeviceKind device) {
    return static_cast<int>(Table(device).size());
}

int ControlPath::IndexOf(InputDeviceKind device, std::string_view name) {
    const auto& table = Table(device);
    for (std::size_t i = 0; i < table.size(); ++i) {
        if (table[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

bool ControlPath::IsStick(ControlId control) {
    // An index means nothing without its device: 16 is leftStick here but "q" on the keyboard.
    if (control.device != InputDeviceKind::Gamepad) return false;
    static const int left = IndexOf(InputDeviceKind::Gamepad, "leftStick");
    static const int right = IndexOf(InputDeviceKind::Gamepad, "rightStick");
    return control.index == left || control.index == right;
}

}  // namespace engine
