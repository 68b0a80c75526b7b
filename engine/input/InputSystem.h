#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <map>
#include <string_view>
#include <vector>

#include "engine/core/Service.h"
#include "engine/input/ControlPath.h"
#include "engine/input/InputDeviceState.h"
#include "engine/math/Vector.h"

union SDL_Event;

namespace engine {

class InputAction;
class World;
struct TimelineEvent;

// A press, drag or release of the mouse's left button or of one finger, or a turn of the mouse
// wheel, for the UI.
struct PointerEvent {
    static constexpr int kMouse = -1;  // pointerId of the mouse; touches use their slot 0-9
    enum class Phase { Down, Move, Up, Wheel };
    int pointerId = kMouse;
    Phase phase = Phase::Down;
    Vec2 position{
        0.0f};  // fractions of the window (of the screen without one): (0, 0) top left, (1, 1) bottom right
    Vec2 delta{0.0f};  // Wheel: notches, +y away from the player, +x to the right
};

// The input devices and the enabled actions. Devices are fed by SDL's events (through the
// EventPump), by the --input timeline (press, release and value on control paths), by the
// on-screen controls and by tests. Each change is applied at once: the enabled actions bound
// to the device re-evaluate and report their phases on the spot. During a frame this happens
// in the input phase, which runs at a time scale of 0 too.
// SDL's game-controller subsystem is started once a window (SDL video) exists; pads are
// mapped through SDL's mapping database, extended by gamecontrollerdb.txt in the settings
// folder when there is one. Touches do not also arrive as mouse clicks.
class InputSystem : public Service {
public:
    explicit InputSystem(World& world);
    ~InputSystem() override;

    // ---- feeding devices; source: see InputDeviceState
    void SetControl(ControlId control, Vec2 value, int source = InputDeviceState::kScriptSource);
    void Press(ControlId control, int source = InputDeviceState::kScriptSource) {
        SetControl(control, {1, 0}, source);
    }
    void Release(ControlId control, int source = InputDeviceState::kScriptSource) {
        SetControl(control, {0, 0}, source);
    }
    // Path forms; false (and nothing happens) for a path that names no control.
    bool Press(std::string_view path);
    bool Release(std::string_view path);
    bool SetValue(std::string_view path, Vec2 value);
    // Fingers by slot (0-9), positions normalised. A down on an active slot moves it.
    void TouchDown(int slot, Vec2 position);
    void TouchMove(int slot, Vec2 position);
    void TouchUp(int slot);
    void MouseMove(Vec2 position);
    void MouseButton(int button, bool down);  // 0 left, 1 right, 2 middle
    // The wheel turned by notches (+y away from the player) where the mouse is; the timeline's
    // "<Mouse>/scroll" value events come here too.
    void MouseWheel(Vec2 notches);
    // Releases everything the timeline and the tests hold.
    void ReleaseScripted();

    // ---- reading
    Vec2 Read(ControlId control) const { return state_.Read(control); }
    // How often a button control went down (reached pressPoint) or up (fell below it) in this
    // frame, as its strongest source reads: a tap pressed and let go between two frames counts
    // although the control reads as released at every frame. A frame's edges are the changes
    // since the frame before ended (changes fed between frames count for the next one); asked
    // between frames, these are the edges of the frame that just ended. Sticks and other vectors
    // have no edges.
    int Presses(ControlId control) const;
    int Releases(ControlId control) const;
    bool WentDown(ControlId control) const { return Presses(control) > 0; }
    bool WentUp(ControlId control) const { return Releases(control) > 0; }
    const InputDeviceState& State() const { return state_; }
    // Pointer presses, drags and releases since the last call, in order.
    std::vector<PointerEvent> TakePointerEvents();
    int ConnectedGamepads() const { return static_cast<int>(pads_.size()); }

    // ---- settings
    float pressPoint = 0.5f;  // button value that counts as pressed
    // The radial dead zone of pad sticks (and of stick values from the timeline and tests),
    // applied as values arrive: a length below min reads 0, above max reads full deflection.
    // The on-screen stick brings its own.
    float stickDeadZoneMin = 0.125f;
    float stickDeadZoneMax = 0.925f;
    // The radial dead zone: the length is mapped from [min, max] to [0, 1], the direction kept.
    static Vec2 ApplyRadialDeadZone(Vec2 value, float min, float max);

    // ---- for actions
    void Register(InputAction& action);
    void Unregister(InputAction& action);
    std::int64_t Frame() const;

    void Step(FramePhase phase) override;

private:
    void Changed();
    // The frame a change now counts for: this one during a frame, the next one between frames.
    std::int64_t EdgeFrame() const;
    void NoteEdge(ControlId control, bool wasDown);
    void HandleSdlEvent(const SDL_Event& event);
    void HandleTimeline(const TimelineEvent& event);
    void StartGamepads();
    int TouchSlotFor(std::int64_t finger, bool create);
    void SetTouch(int slot, bool down, Vec2 position, int source);

    World& world_;
    InputDeviceState state_;
    std::vector<InputAction*> actions_;
    std::uint64_t actionsVersion_ = 0;  // counts every change of actions_
    // Changed()'s copies of actions_, one for each depth of its nested calls (a deque, so that a
    // deeper one leaves the others where they are).
    std::deque<std::vector<InputAction*>> snapshots_;
    std::size_t changeDepth_ = 0;
    std::vector<InputAction*> needInitialCheck_;
    std::vector<PointerEvent> pointerEvents_;
    struct Edges {
        ControlId control;
        int presses = 0;
        int releases = 0;
    };
    std::vector<Edges> edges_;  // of edgeFrame_ only; a few entries, searched in order
    std::int64_t edgeFrame_ = -1;
    Vec2 mousePosition_{0.5f};
    struct TouchSlot {
        bool active = false;
        std::int64_t finger = 0;
        Vec2 position{0.0f};
        int source = InputDeviceState::kPhysicalSource;
    };
    std::array<TouchSlot, 10> touches_{};
    std::map<int, void*> pads_;  // SDL instance id -> SDL_GameController*
    bool gamepadsStarted_ = false;
};

}  // namespace engine
