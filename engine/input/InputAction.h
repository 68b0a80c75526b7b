#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/input/ControlPath.h"
#include "engine/input/InputActionEvent.h"
#include "engine/input/InputBinding.h"
#include "engine/input/InputCallbackContext.h"
#include "engine/math/Vector.h"

namespace engine {

class InputActionMap;
class InputDeviceState;
class InputSystem;

enum class InputActionType {
    Value,        // started when its controls leave rest, performed on each change, canceled at rest
    Button,       // started and performed on press, canceled on release
    PassThrough,  // performed on every change, never started or canceled
};

// How a map's binding entries turned into something that reads controls.
struct ResolvedBinding {
    enum class Direction { Up, Down, Left, Right };
    struct Part {
        Direction direction;
        ControlId control;
        int binding;  // index into the map's bindings
    };
    bool composite = false;
    bool normalize = true;  // 2D composites: default mode gives a vector of length <= 1
    ControlId control{};    // single controls
    int binding = 0;        // index of the binding (the composite's own entry for composites)
    std::vector<Part> parts;
};

// What the input system hands an action when its controls may have changed.
struct InputEvaluation {
    const InputDeviceState& state;
    double time;
    std::int64_t frame;
    float pressPoint;  // button actuation that counts as pressed
};

// One action of a map. Phases reach the subscribers of `started`, `performed` and `canceled`
// on the main thread, during the input phase of the frame in which the control changed (or
// at once, when a device is fed outside a frame). A disabled action reports nothing;
// disabling one that is in progress reports `canceled` first.
class InputAction {
public:
    InputAction(InputActionMap& map, std::string name, std::string id, InputActionType type,
                std::string expectedControlType);
    ~InputAction();
    InputAction(const InputAction&) = delete;
    InputAction& operator=(const InputAction&) = delete;

    const std::string& Name() const { return name_; }
    const std::string& Id() const { return id_; }
    InputActionType Type() const { return type_; }
    const std::string& ExpectedControlType() const { return expectedControlType_; }
    InputActionMap& Map() const { return *map_; }

    InputActionEvent started;
    InputActionEvent performed;
    InputActionEvent canceled;

    void Enable();
    void Disable();
    bool Enabled() const { return enabled_; }
    InputActionPhase Phase() const { return phase_; }

    // Current value: a vector action's (x, y); a button's (value, 0). Zero while disabled.
    Vec2 ReadVector2() const { return value_; }
    float ReadFloat() const { return value_.y == 0.0f ? value_.x : glm::length(value_); }
    bool IsPressed() const { return pressed_; }
    // In the frame (World frame count) of the last press, release or performed report.
    bool WasPressedThisFrame() const;
    bool WasReleasedThisFrame() const;
    bool WasPerformedThisFrame() const;

    // The map's binding entries that name this action, in the asset's order.
    std::vector<const InputBinding*> Bindings() const;

    // For the map and the input system.
    void AddResolved(ResolvedBinding binding) { resolved_.push_back(std::move(binding)); }
    ResolvedBinding& LastResolved() { return resolved_.back(); }
    // The single control of binding entry `bindingIndex` becomes `control` (added when the entry
    // had none, as an unbound slot has).
    void Rebind(int bindingIndex, ControlId control);
    // Binding entry `bindingIndex` no longer drives the action.
    void Unbind(int bindingIndex);
    void Evaluate(const InputEvaluation& evaluation);
    // At enabling: notes controls already held, so that they do not count as a press.
    void Prime(const InputEvaluation& evaluation);
    void ForgetSystem() { system_ = nullptr; }

private:
    void Report(InputActionPhase phase, std::optional<ControlId> control, double time);
    bool Usable(int bindingIndex, ControlId control) const;
    void Measure(const InputEvaluation& evaluation, Vec2& value, float& strength,
                 std::optional<ControlId>& driver) const;
    std::int64_t CurrentFrame() const;

    InputActionMap* map_;
    std::string name_;
    std::string id_;
    InputActionType type_;
    std::string expectedControlType_;
    std::vector<ResolvedBinding> resolved_;

    InputSystem* system_ = nullptr;  // set while enabled
    bool enabled_ = false;
    bool pressed_ = false;
    bool waitForRelease_ = false;
    InputActionPhase phase_ = InputActionPhase::Disabled;
    Vec2 value_{0.0f};
    std::int64_t pressedFrame_ = -1;
    std::int64_t releasedFrame_ = -1;
    std::int64_t performedFrame_ = -1;
};

}  // namespace engine
