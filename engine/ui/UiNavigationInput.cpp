#include "engine/ui/UiNavigationInput.h"

#include <array>
#include <cmath>

#include "engine/input/ControlPath.h"
#include "engine/input/InputSystem.h"

namespace engine {
namespace {

ControlId Control(const char* path) {
    // Dereferenced untested, so each path given here must parse.
    return *ControlPath::Parse(path);
}

struct Controls {
    // Up, down, left, right: the arrow keys, then the d-pad.
    std::array<std::array<ControlId, 2>, 4> moves{{
        {Control("<Keyboard>/upArrow"), Control("<Gamepad>/dpad/up")},
        {Control("<Keyboard>/downArrow"), Control("<Gamepad>/dpad/down")},
        {Control("<Keyboard>/leftArrow"), Control("<Gamepad>/dpad/left")},
        {Control("<Keyboard>/rightArrow"), Control("<Gamepad>/dpad/right")},
    }};
    ControlId stick = Control("<Gamepad>/leftStick");
    std::array<ControlId, 3> submit{Control("<Keyboard>/enter"), Control("<Keyboard>/numpadEnter"),
                                    Control("<Gamepad>/buttonSouth")};
    // Escape, a phone's back button, the pad's east and its back (select) buttons.
    std::array<ControlId, 4> back{Control("<Keyboard>/escape"), Control("<Keyboard>/back"),
                                  Control("<Gamepad>/buttonEast"), Control("<Gamepad>/select")};
};

const Controls& Navigation() {
    static const Controls controls;
    return controls;
}

template <std::size_t N>
bool AnyHeld(const InputSystem& input, const std::array<ControlId, N>& controls) {
    for (const ControlId& control : controls) {
        if (input.Read(control).x >= input.pressPoint) return true;
    }
    return false;
}

// A press in this frame, even one already let go again: a quick tap falls between two frames.
template <std::size_t N>
bool AnyWentDown(const InputSystem& input, const std::array<ControlId, N>& controls) {
    for (const ControlId& control : controls) {
        if (input.WentDown(control)) return true;
    }
    return false;
}

}  // namespace

std::size_t UiNavigationInput::Index(Direction direction) {
    return static_cast<std::size_t>(direction) - 1;
}

UiNavigationInput::Direction UiNavigationInput::HeldDirection(const InputSystem& input) const {
    const Controls& controls = Navigation();
    for (std::size_t i = 0; i < controls.moves.size(); ++i) {
        // The rows of moves follow Direction after None, hence i + 1. The first one held wins, and
        // keys and d-pad come before the stick.
        if (AnyHeld(input, controls.moves[i])) return static_cast<Direction>(i + 1);
    }
    // The stick points along its larger axis; its y points up, the screen's down.
    const Vec2 stick = input.Read(controls.stick);
    const bool horizontal = std::abs(stick.x) >= std::abs(stick.y);
    const float along = horizontal ? stick.x : stick.y;
    const Direction pointed = horizontal ? (along > 0.0f ? Direction::Right : Direction::Left)
                                         : (along > 0.0f ? Direction::Up : Direction::Down);
    // direction_ still holds the last reading here. A stick at 0.4 to the right keeps an earlier
    // Right (release at 0.35) but does not start one (push at 0.5).
    const float needed = pointed == direction_ ? releaseZone : deadZone;
    return std::abs(along) >= needed ? pointed : Direction::None;
}

void UiNavigationInput::Read(const InputSystem& input, double now, std::vector<UiNavCommand>& commands) {
    const Controls& controls = Navigation();
    // The presses of the frame that brought the screen are the old screen's.
    const bool fresh = input.Frame() != waitFrame_;
    const Direction held = HeldDirection(input);
    const bool pressedAgain =
        held != Direction::None && fresh && AnyWentDown(input, controls.moves[Index(held)]);
    // Let go, or let go and pressed again inside one frame: the key is the new screen's now.
    if (held == Direction::None || pressedAgain) directionBlocked_ = false;
    if (held != Direction::None && !directionBlocked_) {
        const bool push = held != direction_ || pressedAgain;
        if (push || now >= nextRepeat_) {
            commands.push_back(static_cast<UiNavCommand>(Index(held)));
            nextRepeat_ = now + (push ? repeatDelay : repeatInterval);
        }
    }
    // Taps pressed and let go since the last frame: one move each, held or not.
    for (std::size_t i = 0; fresh && i < controls.moves.size(); ++i) {
        const auto direction = static_cast<Direction>(i + 1);
        if (direction != held && AnyWentDown(input, controls.moves[i]))
            commands.push_back(static_cast<UiNavCommand>(i));
    }
    direction_ = held;

    const bool submit = AnyHeld(input, controls.submit);
    if ((submit && !submitHeld_) || (fresh && AnyWentDown(input, controls.submit)))
        commands.push_back(UiNavCommand::Submit);
    submitHeld_ = submit;
    const bool back = AnyHeld(input, controls.back);
    if ((back && !backHeld_) || (fresh && AnyWentDown(input, controls.back)))
        commands.push_back(UiNavCommand::Back);
    backHeld_ = back;
}

void UiNavigationInput::WaitForRelease(const InputSystem& input) {
    const Controls& controls = Navigation();
    waitFrame_ = input.Frame();
    direction_ = HeldDirection(input);
    directionBlocked_ = direction_ != Direction::None;
    submitHeld_ = AnyHeld(input, controls.submit);
    backHeld_ = AnyHeld(input, controls.back);
}

}  // namespace engine
