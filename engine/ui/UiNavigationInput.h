#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

class InputSystem;

// What the keys and the pad ask of the UI's focus.
enum class UiNavCommand { Up, Down, Left, Right, Submit, Back };

// Turns the controls that walk the UI into commands: the arrow keys, the pad's d-pad and its left
// stick move; Enter, keypad Enter and the pad's south button submit; Escape and the pad's east
// button go back. A push gives one move; held, it repeats after repeatDelay, every
// repeatInterval. The controls are read once a frame (a few reads), only while a screen asks for
// navigation, together with the presses the frame saw: a tap pressed and let go between two
// frames still moves, submits or goes back once.
class UiNavigationInput {
public:
    // Length of the left stick (after the input system's own dead zone) that counts as a push, on
    // its larger axis; the push ends when it falls below releaseZone, so that a stick resting
    // near the line does not step again and again.
    float deadZone = 0.5f;
    float releaseZone = 0.35f;
    double repeatDelay = 0.45;     // real seconds a push is held before it repeats
    double repeatInterval = 0.15;  // real seconds between repeats

    // Appends this frame's commands, in order, at real time `now` (seconds).
    void Read(const InputSystem& input, double now, std::vector<UiNavCommand>& commands);
    // Controls held now count again only once let go, so that the press that brought a screen up
    // does not act on it too.
    void WaitForRelease(const InputSystem& input);

private:
    enum class Direction { None, Up, Down, Left, Right };
    Direction HeldDirection(const InputSystem& input) const;
    static std::size_t Index(Direction direction);  // of a direction other than None

    Direction direction_ = Direction::None;
    bool directionBlocked_ = false;  // held since before the screen came: no move until let go
    double nextRepeat_ = 0.0;
    bool submitHeld_ = false;
    bool backHeld_ = false;
    std::int64_t waitFrame_ = -1;  // the frame of the last WaitForRelease
};

}  // namespace engine
