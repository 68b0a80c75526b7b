#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {

enum class InputDeviceKind { Keyboard, Gamepad, Mouse, Touchscreen };

// What a control gives: a button (0 or 1, or a trigger's 0..1), or a 2D vector (sticks, the
// d-pad, pointer positions).
enum class ControlKind { Button, Vector2 };

// One control of one kind of device, as named by a control path.
struct ControlId {
    InputDeviceKind device = InputDeviceKind::Keyboard;
    int index = 0;  // into the device's control table
    bool operator==(const ControlId&) const = default;
};

// Control paths name a device layout and a control: "<Keyboard>/w", "<Keyboard>/upArrow",
// "<Gamepad>/leftStick", "<Gamepad>/buttonSouth", "<Mouse>/leftButton", "<Touchscreen>/touch0".
// Names are case-sensitive.
//   Keyboard: a-z, 0-9, space, enter, escape, tab, backspace, upArrow, downArrow, leftArrow,
//     rightArrow, leftShift, rightShift, leftCtrl, rightCtrl, leftAlt, rightAlt, numpadEnter, f1-f12
//   Gamepad: buttonSouth, buttonEast, buttonWest, buttonNorth, leftShoulder, rightShoulder,
//     leftTrigger, rightTrigger, start, select, leftStickPress, rightStickPress, dpad/up,
//     dpad/down, dpad/left, dpad/right; vectors leftStick, rightStick, dpad
//   Mouse: leftButton, rightButton, middleButton; vectors position, scroll (the wheel's notches of
//     one turn: a timeline's value event turns it, nothing holds it)
//   Touchscreen: press (any touch), touch0-touch9; vector position (first touch)
// Pointer positions are fractions of the window (of the screen when there is none): (0, 0) top
// left, (1, 1) bottom right.
class ControlPath {
public:
    // The control, or nullopt with a reason in error.
    static std::optional<ControlId> Parse(std::string_view path, std::string* error = nullptr);
    static std::string ToString(ControlId control);
    static ControlKind Kind(ControlId control);
    static std::string_view DeviceName(InputDeviceKind device);
    static std::optional<InputDeviceKind> DeviceFromName(std::string_view name);
    // Number of controls of a device; indices run from 0.
    static int ControlCount(InputDeviceKind device);
    // The index of a named control, or -1.
    static int IndexOf(InputDeviceKind device, std::string_view name);
    // A gamepad stick: its value goes through the radial dead zone when actions read it.
    static bool IsStick(ControlId control);
};

}  // namespace engine
