/*
 * Turns SDL events, timeline events and direct calls into control values, and has the registered
 * actions evaluate them. Most input ends in SetControl, MouseButton, MouseMove or SetTouch, which
 * write state_ and then call Changed to run the actions. Beside the values, button presses and
 * releases are counted per frame for Presses and Releases, and mouse and touch activity is queued
 * until TakePointerEvents collects it. Values are stored per source, so a control can be held by
 * two sources at once. Step does the work that must wait for the input phase: opening controller
 * support and the first check of newly registered value actions.
 */
#include "engine/input/InputSystem.h"

#include <SDL.h>

#include <algorithm>
#include <iostream>

#include "engine/core/InputTimeline.h"
#include "engine/core/World.h"
#include "engine/input/InputAction.h"
#include "engine/platform/EventPump.h"
#include "engine/platform/Settings.h"

namespace engine {
namespace {

// These helpers take a control's name without its device: "space" here is "<Keyboard>/space" as a
// path.
ControlId Keyboard(std::string_view name) {
    return {InputDeviceKind::Keyboard, ControlPath::IndexOf(InputDeviceKind::Keyboard, name)};
}
ControlId Gamepad(std::string_view name) {
    return {InputDeviceKind::Gamepad, ControlPath::IndexOf(InputDeviceKind::Gamepad, name)};
}
ControlId Mouse(std::string_view name) {
    return {InputDeviceKind::Mouse, ControlPath::IndexOf(InputDeviceKind::Mouse, name)};
}
ControlId Touch(std::string_view name) {
    return {InputDeviceKind::Touchscreen, ControlPath::IndexOf(InputDeviceKind::Touchscreen, name)};
}

// Scancodes stand for key positions, not for the letters a layout prints there, so WASD keeps its
// shape on other layouts. Keys without a name here give nullopt, and HandleSdlEvent drops them.
std::optional<ControlId> KeyFromScancode(SDL_Scancode code) {
    if (code >= SDL_SCANCODE_A && code <= SDL_SCANCODE_Z) {
        // SDL numbers the letters in a row, so the offset from A picks the character:
        // SDL_SCANCODE_C is 2 past A and gives "c".
        return Keyboard(std::string(1, static_cast<char>('a' + (code - SDL_SCANCODE_A))));
    }
    // SDL places 0 after 9, so 0 falls outside this range and has its own case below.
    if (code >= SDL_SCANCODE_1 && code <= SDL_SCANCODE_9) {
        return Keyboard(std::string(1, static_cast<char>('1' + (code - SDL_SCANCODE_1))));
    }
    if (code >= SDL_SCANCODE_F1 && code <= SDL_SCANCODE_F12)
        return Keyboard("f" + std::to_string(code - SDL_SCANCODE_F1 + 1));
    switch (code) {
        case SDL_SCANCODE_0:
            return Keyboard("0");
        case SDL_SCANCODE_SPACE:
            return Keyboard("space");
        case SDL_SCANCODE_RETURN:
            return Keyboard("enter");
        case SDL_SCANCODE_ESCAPE:
            return Keyboard("escape");
        // The back button of Android devices arrives as this key.
        case SDL_SCANCODE_AC_BACK:
            return Keyboard("back");
        case SDL_SCANCODE_TAB:
            return Keyboard("tab");
        case SDL_SCANCODE_BACKSPACE:
            return Keyboard("backspace");
        case SDL_SCANCODE_UP:
            return Keyboard("upArrow");
        case SDL_SCANCODE_DOWN:
            return Keyboard("downArrow");
        case SDL_SCANCODE_LEFT:
            return Keyboard("leftArrow");
        case SDL_SCANCODE_RIGHT:
            return Keyboard("rightArrow");
        case SDL_SCANCODE_LSHIFT:
            return Keyboard("leftShift");
        case SDL_SCANCODE_RSHIFT:
            return Keyboard("rightShift");
        case SDL_SCANCODE_LCTRL:
            return Keyboard("leftCtrl");
        case SDL_SCANCODE_RCTRL:
            return Keyboard("rightCtrl");
        case SDL_SCANCODE_LALT:
            return Keyboard("leftAlt");
        case SDL_SCANCODE_RALT:
            return Keyboard("rightAlt");
        case SDL_SCANCODE_KP_ENTER:
            return Keyboard("numpadEnter");
        default:
            return std::nullopt;
    }
}

// SDL's A, B, X and Y become compass names by their place on the pad, A being the lower one.
// Buttons without a case, such as the guide button, give nullopt and are ignored.
std::optional<ControlId> PadButton(Uint8 button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A:
            return Gamepad("buttonSouth");
        case SDL_CONTROLLER_BUTTON_B:
            return Gamepad("buttonEast");
        case SDL_CONTROLLER_BUTTON_X:
            return Gamepad("buttonWest");
        case SDL_CONTROLLER_BUTTON_Y:
            return Gamepad("buttonNorth");
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
            return Gamepad("leftShoulder");
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
            return Gamepad("rightShoulder");
        case SDL_CONTROLLER_BUTTON_START:
            return Gamepad("start");
        case SDL_CONTROLLER_BUTTON_BACK:
            return Gamepad("select");
        case SDL_CONTROLLER_BUTTON_LEFTSTICK:
            return Gamepad("leftStickPress");
        case SDL_CONTROLLER_BUTTON_RIGHTSTICK:
            return Gamepad("rightStickPress");
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return Gamepad("dpad/up");
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return Gamepad("dpad/down");
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return Gamepad("dpad/left");
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return Gamepad("dpad/right");
        default:
            return std::nullopt;
    }
}

float AxisValue(Sint16 raw) {
    // A Sint16 reaches -32768, which divided by 32767 is just below -1; the clamp brings it back
    // into range.
    return std::clamp(static_cast<float>(raw) / 32767.0f, -1.0f, 1.0f);
}

// Window coordinates to the normalised screen coordinates pointers use.
Vec2 Normalised(Uint32 windowId, int x, int y) {
    SDL_Window* window = SDL_GetWindowFromID(windowId);
    int w = 0;
    int h = 0;
    if (window != nullptr) SDL_GetWindowSize(window, &w, &h);
    // An unknown window leaves both sizes at 0, and this keeps them out of the division. In a
    // window 1280 wide, x = 320 becomes 0.25.
    if (w <= 0 || h <= 0) return Vec2(0.0f);
    return Vec2(static_cast<float>(x) / static_cast<float>(w), static_cast<float>(y) / static_cast<float>(h));
}

}  // namespace

InputSystem::InputSystem(World& world) : world_(world) {
    // Both are made before this service so that they step before it in the input phase.
    world.GetService<TimelinePlayer>().AddHandler(
        [this](const TimelineEvent& event) { HandleTimeline(event); });
    world.GetService<EventPump>().AddListener([this](const SDL_Event& event) { HandleSdlEvent(event); });
    // A touch must not also click as a mouse; the pointer events keep fingers apart.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    // The other direction: a mouse must not make finger events, or one click would also take a
    // touch slot.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
}

InputSystem::~InputSystem() {
    // The actions are told while this object still exists, before the pads are closed.
    for (InputAction* action : actions_) action->ForgetSystem();
    // The window may have shut SDL down already, closing the pads with it.
    if (gamepadsStarted_ && SDL_WasInit(SDL_INIT_GAMECONTROLLER) != 0) {
        for (auto& [id, pad] : pads_) SDL_GameControllerClose(static_cast<SDL_GameController*>(pad));
        // SDL counts the starts of a subsystem; this gives back the one StartGamepads took.
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }
}

// Cuts off small values by the vector's length, not per axis, so the direction is kept. Between
// min and max the length is stretched to run from 0 to 1: with min 0.2 and max 1.0, (0.6, 0)
// becomes (0.5, 0). From max on the length is 1.
Vec2 InputSystem::ApplyRadialDeadZone(Vec2 value, float min, float max) {
    const float length = glm::length(value);
    if (length <= min || length == 0.0f) return Vec2(0.0f);
    if (length >= max) return value / length;
    // Reached with min < length < max, so the divisor is above 0 even if the two limits are set
    // equal.
    return value / length * ((length - min) / (max - min));
}

std::int64_t InputSystem::Frame() const {
    return world_.GetTime().frameCount;
}

void InputSystem::Register(InputAction& action) {
    // An action registered twice is listed once, so a change evaluates it once per pass.
    if (std::find(actions_.begin(), actions_.end(), &action) == actions_.end()) actions_.push_back(&action);
    ++actionsVersion_;
    // A value action picks up controls that are already held; a button waits for a press.
    if (action.Type() == InputActionType::Button) {
        action.Prime({state_, world_.GetTime().realTime, Frame(), pressPoint});
    } else {
        // Left for the next input phase, where Step runs Changed; a stick held before the action
        // was enabled is then seen without moving again.
        needInitialCheck_.push_back(&action);
    }
}

void InputSystem::Unregister(InputAction& action) {
    std::erase(actions_, &action);
    // Tells a Changed that is still walking its copy to look actions up again before using them.
    ++actionsVersion_;
    // The pointer must not stay behind here either, as the action may be deleted next.
    std::erase(needInitialCheck_, &action);
}

void InputSystem::Changed() {
    const InputEvaluation evaluation{state_, world_.GetTime().realTime, Frame(), pressPoint};
    // Callbacks may enable, disable or delete actions: walk a copy, re-checking membership once
    // the list has changed. They may set controls too, which comes back here: each depth of such
    // calls keeps a copy of its own, reused from change to change, so that a change allocates
    // nothing.
    if (snapshots_.size() <= changeDepth_) snapshots_.emplace_back();
    // A nested call may append to snapshots_ while this loop still uses the reference, so the
    // container has to keep references to its elements valid as it grows.
    std::vector<InputAction*>& snapshot = snapshots_[changeDepth_];
    snapshot = actions_;
    const std::uint64_t listed = actionsVersion_;
    // Lowers the depth again on the way out, also when a callback throws; otherwise later changes
    // would go on at a deeper level.
    struct Depth {
        std::size_t& depth;
        explicit Depth(std::size_t& d) : depth(d) { ++depth; }
        ~Depth() { --depth; }
        Depth(const Depth&) = delete;
        Depth& operator=(const Depth&) = delete;
    } depth(changeDepth_);
    for (InputAction* action : snapshot) {
        // While the version is unchanged the search is skipped. After a change the pointer is
        // compared with the list before it is used, so an action deleted by an earlier callback is
        // not touched.
        if (actionsVersion_ == listed ||
            std::find(actions_.begin(), actions_.end(), action) != actions_.end())
            action->Evaluate(evaluation);
    }
}

void InputSystem::SetControl(ControlId control, Vec2 value, int source) {
    // The wheel holds no value: a value set on it is a turn.
    static const ControlId kWheel = *ControlPath::Parse("<Mouse>/scroll");
    if (control == kWheel) {
        MouseWheel(value);
        return;
    }
    // A pad's stick rests a little off centre and wears; the on-screen stick has its own dead zone.
    if (ControlPath::IsStick(control) && source != InputDeviceState::kOnScreenSource) {
        // Applies to pads and to scripted values alike, so a scripted stick value at or below
        // stickDeadZoneMin reads as 0.
        value = ApplyRadialDeadZone(value, stickDeadZoneMin, stickDeadZoneMax);
    }
    // Read before the write, and from all sources together. If a key is held by the keyboard and
    // by a script, letting go of one leaves the control down and counts as no release.
    const bool wasDown = state_.Read(control).x >= pressPoint;
    state_.Set(control, value, source);
    // Noted before Changed, so that within a frame a callback asking Presses already sees this
    // press.
    NoteEdge(control, wasDown);
    Changed();
}

// Input that arrives between frames belongs to the frame about to start: after frame 10 has ended,
// a press is counted for frame 11, where the game can ask for it.
std::int64_t InputSystem::EdgeFrame() const {
    return world_.InFrame() ? Frame() : Frame() + 1;
}

void InputSystem::NoteEdge(ControlId control, bool wasDown) {
    if (ControlPath::Kind(control) != ControlKind::Button) return;
    const bool down = state_.Read(control).x >= pressPoint;
    // A change that stays on one side of pressPoint is no edge. With a press point of 0.5, a
    // trigger going from 0.6 to 0.9 is not pressed again.
    if (down == wasDown) return;
    const std::int64_t frame = EdgeFrame();
    // The counts of one frame are kept. They are cleared at the first edge of another frame, not
    // when the frame ends, which is why Presses and Releases compare the frame themselves.
    if (frame != edgeFrame_) {
        edges_.clear();
        edgeFrame_ = frame;
    }
    auto found =
        std::find_if(edges_.begin(), edges_.end(), [&](const Edges& e) { return e.control == control; });
    if (found == edges_.end()) found = edges_.insert(edges_.end(), Edges{control});
    // Counts rather than flags, so a press and release within one frame both show, and so does a
    // double tap.
    ++(down ? found->presses : found->releases);
}

int InputSystem::Presses(ControlId control) const {
    // Counts left from an earlier frame, or already noted for the next one, do not belong to this
    // frame.
    if (edgeFrame_ != Frame()) return 0;
    for (const Edges& e : edges_) {
        if (e.control == control) return e.presses;
    }
    return 0;
}

int InputSystem::Releases(ControlId control) const {
    if (edgeFrame_ != Frame()) return 0;
    for (const Edges& e : edges_) {
        if (e.control == control) return e.releases;
    }
    return 0;
}

bool InputSystem::Press(std::string_view path) {
    const auto control = ControlPath::Parse(path);
    // A path that names no control changes nothing; Release and SetValue below answer the same
    // way.
    if (!control) return false;
    Press(*control);
    return true;
}

bool InputSystem::Release(std::string_view path) {
    const auto control = ControlPath::Parse(path);
    if (!control) return false;
    Release(*control);
    return true;
}

bool InputSystem::SetValue(std::string_view path, Vec2 value) {
    const auto control = ControlPath::Parse(path);
    if (!control) return false;
    SetControl(*control, value);
    return true;
}

void InputSystem::SetTouch(int slot, bool down, Vec2 position, int source) {
    if (slot < 0 || slot >= static_cast<int>(touches_.size())) return;
    TouchSlot& touch = touches_[static_cast<std::size_t>(slot)];
    const bool wasDown = touch.active;
    // Lifting a slot that is not down is ignored, so a touch ends with a single Up event.
    if (!down && !wasDown) return;
    touch.active = down;
    // A lift keeps the last position, whatever the caller passes, so the Up event carries the
    // place where the finger was.
    if (down) {
        touch.position = position;
        touch.source = source;
    }
    pointerEvents_.push_back(
        {slot,
         down ? (wasDown ? PointerEvent::Phase::Move : PointerEvent::Phase::Down) : PointerEvent::Phase::Up,
         touch.position});
    // Touch controls are derived from the slots, whoever drives them.
    bool any = false;
    Vec2 first(0.0f);
    for (const TouchSlot& t : touches_) {
        // "position" follows the lowest slot that is down. When slots 0 and 1 are down and 0
        // lifts, it moves to slot 1's place while "press" stays at 1.
        if (t.active && !any) first = t.position;
        any = any || t.active;
    }
    // Stored under one source even for scripted touches; who drives a slot is kept in the slot
    // itself.
    state_.Set(Touch("touch" + std::to_string(slot)), Vec2(down ? 1.0f : 0.0f, 0.0f),
               InputDeviceState::kPhysicalSource);
    state_.Set(Touch("press"), Vec2(any ? 1.0f : 0.0f, 0.0f), InputDeviceState::kPhysicalSource);
    // After the last finger lifts, the position keeps its last value instead of jumping to a
    // corner.
    if (any) state_.Set(Touch("position"), first, InputDeviceState::kPhysicalSource);
    Changed();
}

void InputSystem::TouchDown(int slot, Vec2 position) {
    SetTouch(slot, true, position, InputDeviceState::kScriptSource);
}

void InputSystem::TouchMove(int slot, Vec2 position) {
    // Without this test a move on a free slot would become a Down in SetTouch.
    if (slot >= 0 && slot < static_cast<int>(touches_.size()) &&
        touches_[static_cast<std::size_t>(slot)].active) {
        // Passing the slot's own source on keeps its owner, which TouchSlotFor and ReleaseScripted
        // go by.
        SetTouch(slot, true, position, touches_[static_cast<std::size_t>(slot)].source);
    }
}

void InputSystem::TouchUp(int slot) {
    SetTouch(slot, false, Vec2(0.0f), InputDeviceState::kScriptSource);
}

void InputSystem::MouseMove(Vec2 position) {
    mousePosition_ = position;
    state_.Set(Mouse("position"), position, InputDeviceState::kPhysicalSource);
    // Moves are queued as pointer events while the left button is held, as for a finger; plain
    // hovering just updates the position.
    if (state_.Read(Mouse("leftButton")).x > 0.0f) {
        pointerEvents_.push_back({PointerEvent::kMouse, PointerEvent::Phase::Move, position});
    }
    Changed();
}

void InputSystem::MouseButton(int button, bool down) {
    static const char* const kNames[] = {"leftButton", "rightButton", "middleButton"};
    // Other buttons arrive here as -1 and are dropped.
    if (button < 0 || button > 2) return;
    const ControlId control = Mouse(kNames[button]);
    const bool wasDown = state_.Read(control).x > 0.0f;
    state_.Set(control, Vec2(down ? 1.0f : 0.0f, 0.0f), InputDeviceState::kPhysicalSource);
    NoteEdge(control, wasDown);
    // The left button is the one that acts as a pointer, and a repeated down or up adds no second
    // event.
    if (button == 0 && down != wasDown) {
        pointerEvents_.push_back({PointerEvent::kMouse,
                                  down ? PointerEvent::Phase::Down : PointerEvent::Phase::Up,
                                  mousePosition_});
    }
    Changed();
}

// Goes to the pointer queue and not into state_, so no action is evaluated for a turn of the
// wheel.
void InputSystem::MouseWheel(Vec2 notches) {
    if (notches == Vec2(0.0f)) return;
    PointerEvent event{PointerEvent::kMouse, PointerEvent::Phase::Wheel, mousePosition_};
    event.delta = notches;
    pointerEvents_.push_back(event);
}

void InputSystem::ReleaseScripted() {
    for (auto device : {InputDeviceKind::Keyboard, InputDeviceKind::Gamepad, InputDeviceKind::Mouse}) {
        state_.RemoveSource(device, InputDeviceState::kScriptSource);
    }
    // Touch values are not stored under the script source, so scripted touches end through their
    // slots. This also queues an Up event for each of them.
    for (std::size_t i = 0; i < touches_.size(); ++i) {
        if (touches_[i].active && touches_[i].source == InputDeviceState::kScriptSource) {
            SetTouch(static_cast<int>(i), false, Vec2(0.0f), InputDeviceState::kScriptSource);
        }
    }
    // RemoveSource changes the values without telling the actions, so they are evaluated here.
    Changed();
}

// Hands the queued events over in order and leaves the queue empty, so an event is delivered once.
std::vector<PointerEvent> InputSystem::TakePointerEvents() {
    std::vector<PointerEvent> events;
    events.swap(pointerEvents_);
    return events;
}

int InputSystem::TouchSlotFor(std::int64_t finger, bool create) {
    for (std::size_t i = 0; i < touches_.size(); ++i) {
        const TouchSlot& t = touches_[i];
        // A free slot still holds the id of its last finger, and a scripted slot may hold an old
        // one, so the id counts only in an active physical slot.
        if (t.active && t.source == InputDeviceState::kPhysicalSource && t.finger == finger)
            return static_cast<int>(i);
    }
    if (!create) return -1;
    for (std::size_t i = 0; i < touches_.size(); ++i) {
        if (!touches_[i].active) {
            // This sets the finger alone; the slot becomes active when the caller passes it to
            // SetTouch.
            touches_[i].finger = finger;
            return static_cast<int>(i);
        }
    }
    return -1;  // more fingers than slots: the extra ones are ignored
}

void InputSystem::HandleTimeline(const TimelineEvent& event) {
    using Kind = TimelineEvent::Kind;
    if (event.kind == Kind::Click || event.kind == Kind::Window) return;  // the UI's, the app's
    const Vec2 xy(event.x, event.y);
    const std::string_view path = event.path;
    constexpr std::string_view kTouch = "<Touchscreen>/touch";
    // A longer path such as "<Touchscreen>/touch2" names a slot and goes through SetTouch, so
    // pointer events and the shared touch controls follow it.
    if (path.substr(0, kTouch.size()) == kTouch && path.size() > kTouch.size()) {
        const auto control = ControlPath::Parse(path);
        if (control) {
            // The text after "touch" is used as the slot index, so ControlPath must accept only
            // numbers that touches_ has a slot for.
            const int slot = std::stoi(std::string(path.substr(kTouch.size())));
            const TouchSlot& touch = touches_[static_cast<std::size_t>(slot)];
            if (event.kind == Kind::Value) SetTouch(slot, true, xy, InputDeviceState::kScriptSource);
            // A press has no position of its own: a slot already down stays where it is, a free
            // one goes down in the middle of the screen.
            if (event.kind == Kind::Press)
                SetTouch(slot, true, touch.active ? touch.position : Vec2(0.5f),
                         InputDeviceState::kScriptSource);
            if (event.kind == Kind::Release)
                SetTouch(slot, false, Vec2(0.0f), InputDeviceState::kScriptSource);
            return;
        }
    }
    // Sent through MouseMove so that mousePosition_ and drags follow, which SetControl would not
    // do.
    if (path == "<Mouse>/position" && event.kind == Kind::Value) {
        MouseMove(xy);
        return;
    }
    std::string error;
    const auto control = ControlPath::Parse(path, &error);
    // A bad path is reported and skipped; the timeline's other events still run.
    if (!control) {
        std::cerr << "kelm: input timeline: " << error << '\n';
        return;
    }
    if (control->device == InputDeviceKind::Mouse && ControlPath::Kind(*control) == ControlKind::Button) {
        // The control's index is used as the button number, so ControlPath has to list the mouse
        // buttons in the order of kNames in MouseButton. A value above 0 counts as a press.
        MouseButton(control->index,
                    event.kind == Kind::Press || (event.kind == Kind::Value && event.x > 0.0f));
        return;
    }
    switch (event.kind) {
        case Kind::Press:
            SetControl(*control, Vec2(1.0f, 0.0f));
            break;
        case Kind::Release:
            SetControl(*control, Vec2(0.0f));
            break;
        case Kind::Value:
            SetControl(*control, xy);
            break;
        // Both kinds returned at the top; they are listed so that the switch names them.
        case Kind::Click:
        case Kind::Window:
            break;
    }
}

void InputSystem::StartGamepads() {
    gamepadsStarted_ = true;
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        std::cerr << "kelm: no game controller support: " << SDL_GetError() << '\n';
        // Leaves the destructor nothing to close, and lets Step try again.
        gamepadsStarted_ = false;
        return;
    }
    // SDL's own database, SDL_GAMECONTROLLERCONFIG and, when present, the player's own file.
    const auto folder = Settings::ConfigFolder();
    if (!folder.empty()) {
        const auto file = folder / "gamecontrollerdb.txt";
        std::error_code code;
        // The file is optional, so a missing one is passed over silently; SDL reports a failed
        // read with a negative result.
        if (std::filesystem::exists(file, code) && SDL_GameControllerAddMappingsFromFile(file.c_str()) < 0) {
            std::cerr << "kelm: cannot read " << file.string() << ": " << SDL_GetError() << '\n';
        }
    }
    // Pads plugged in before start arrive as device-added events.
}

void InputSystem::HandleSdlEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // A held key sends repeated key-down events, which are not new presses.
            if (event.key.repeat != 0) return;
            if (const auto key = KeyFromScancode(event.key.keysym.scancode)) {
                SetControl(*key, Vec2(event.type == SDL_KEYDOWN ? 1.0f : 0.0f, 0.0f),
                           InputDeviceState::kPhysicalSource);
            }
            return;
        }
        case SDL_CONTROLLERDEVICEADDED: {
            // In this event "which" is a device index, good for opening the pad. The later events
            // carry the instance id, so pads_ is keyed by that.
            SDL_GameController* pad = SDL_GameControllerOpen(event.cdevice.which);
            if (pad == nullptr) return;
            const int id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
            if (pads_.count(id) != 0) {
                SDL_GameControllerClose(pad);  // already open: SDL opens are counted
                return;
            }
            pads_[id] = pad;
            return;
        }
        case SDL_CONTROLLERDEVICEREMOVED: {
            auto found = pads_.find(event.cdevice.which);
            if (found == pads_.end()) return;
            SDL_GameControllerClose(static_cast<SDL_GameController*>(found->second));
            pads_.erase(found);
            // Lets go of whatever the pad held when it was unplugged; other pads keep their
            // values. Changed then tells the actions.
            state_.RemoveSource(InputDeviceKind::Gamepad, event.cdevice.which);
            Changed();
            return;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            if (const auto button = PadButton(event.cbutton.button)) {
                // The pad's instance id is the source, so when two pads hold the same button, it
                // reads as released after both let go.
                SetControl(*button, Vec2(event.cbutton.state == SDL_PRESSED ? 1.0f : 0.0f, 0.0f),
                           event.cbutton.which);
            }
            return;
        }
        case SDL_CONTROLLERAXISMOTION: {
            auto found = pads_.find(event.caxis.which);
            if (found == pads_.end()) return;
            auto* pad = static_cast<SDL_GameController*>(found->second);
            // An event reports one axis, but a stick is set as a whole vector and its dead zone
            // needs the length, so both axes are read from the pad.
            auto stick = [&](SDL_GameControllerAxis x, SDL_GameControllerAxis y) {
                // SDL's y grows downwards; ours points up.
                return Vec2(AxisValue(SDL_GameControllerGetAxis(pad, x)),
                            -AxisValue(SDL_GameControllerGetAxis(pad, y)));
            };
            switch (event.caxis.axis) {
                case SDL_CONTROLLER_AXIS_LEFTX:
                case SDL_CONTROLLER_AXIS_LEFTY:
                    SetControl(Gamepad("leftStick"),
                               stick(SDL_CONTROLLER_AXIS_LEFTX, SDL_CONTROLLER_AXIS_LEFTY),
                               event.caxis.which);
                    break;
                case SDL_CONTROLLER_AXIS_RIGHTX:
                case SDL_CONTROLLER_AXIS_RIGHTY:
                    SetControl(Gamepad("rightStick"),
                               stick(SDL_CONTROLLER_AXIS_RIGHTX, SDL_CONTROLLER_AXIS_RIGHTY),
                               event.caxis.which);
                    break;
                case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
                    // A trigger rests at 0 and has no negative side; the max cuts off anything
                    // below.
                    SetControl(Gamepad("leftTrigger"),
                               Vec2(std::max(0.0f, AxisValue(event.caxis.value)), 0.0f), event.caxis.which);
                    break;
                case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
                    SetControl(Gamepad("rightTrigger"),
                               Vec2(std::max(0.0f, AxisValue(event.caxis.value)), 0.0f), event.caxis.which);
                    break;
                default:
                    break;
            }
            return;
        }
        case SDL_MOUSEMOTION:
            // Mouse events that SDL makes from touches are dropped here as well, since the finger
            // events already cover them.
            if (event.motion.which == SDL_TOUCH_MOUSEID) return;
            MouseMove(Normalised(event.motion.windowID, event.motion.x, event.motion.y));
            return;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (event.button.which == SDL_TOUCH_MOUSEID) return;
            // Taken from the button event itself, so the Down or Up carries the place of the click
            // even if no motion came before it.
            mousePosition_ = Normalised(event.button.windowID, event.button.x, event.button.y);
            const int button = event.button.button == SDL_BUTTON_LEFT     ? 0
                               : event.button.button == SDL_BUTTON_RIGHT  ? 1
                               : event.button.button == SDL_BUTTON_MIDDLE ? 2
                                                                          : -1;
            MouseButton(button, event.type == SDL_MOUSEBUTTONDOWN);
            return;
        }
        case SDL_MOUSEWHEEL: {
            if (event.wheel.which == SDL_TOUCH_MOUSEID) return;
            // With flipped ("natural") scrolling SDL reports the opposite sign; a y of 1 becomes
            // -1, so a turn means the same under both settings.
            const float flip = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
            MouseWheel(Vec2(static_cast<float>(event.wheel.x), static_cast<float>(event.wheel.y)) * flip);
            return;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            const bool up = event.type == SDL_FINGERUP;
            // Only a finger going down may take a slot. Motion or lifting of a finger that found
            // no free slot gives -1 and is ignored.
            const int slot = TouchSlotFor(event.tfinger.fingerId, event.type == SDL_FINGERDOWN);
            if (slot < 0) return;
            // SDL gives finger positions already scaled to the window, from 0 to 1, so Normalised
            // is not needed.
            SetTouch(slot, !up, Vec2(event.tfinger.x, event.tfinger.y), InputDeviceState::kPhysicalSource);
            return;
        }
        default:
            return;
    }
}

void InputSystem::Step(FramePhase phase) {
    if (phase != FramePhase::Input) return;
    // Controller support waits until SDL's video is running; without video, no pads are opened.
    if (!gamepadsStarted_ && SDL_WasInit(SDL_INIT_VIDEO) != 0) StartGamepads();
    if (!needInitialCheck_.empty()) {
        // Cleared before Changed, because a callback may register another value action, and its
        // entry must last until the next input phase. The list just signals that a check is due:
        // Changed evaluates the registered actions, not this list.
        needInitialCheck_.clear();
        Changed();
    }
}

}  // namespace engine
