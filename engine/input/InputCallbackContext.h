#pragma once

#include <optional>

#include "engine/input/ControlPath.h"
#include "engine/math/Vector.h"

namespace engine {

class InputAction;

enum class InputActionPhase { Disabled, Waiting, Started, Performed, Canceled };

// What a subscriber learns about one phase change of an action.
class InputCallbackContext {
public:
    InputCallbackContext(InputAction& action, InputActionPhase phase, Vec2 value,
                         std::optional<ControlId> control, double time)
        : action_(&action), phase_(phase), value_(value), control_(control), time_(time) {}

    InputAction& Action() const { return *action_; }
    InputActionPhase Phase() const { return phase_; }
    bool Started() const { return phase_ == InputActionPhase::Started; }
    bool Performed() const { return phase_ == InputActionPhase::Performed; }
    bool Canceled() const { return phase_ == InputActionPhase::Canceled; }
    // The action's value at this change: a vector action's (x, y); a button's (value, 0).
    Vec2 ReadVector2() const { return value_; }
    // A button's value, or a vector's length.
    float ReadFloat() const { return value_.y == 0.0f ? value_.x : glm::length(value_); }
    // The control that drove the change; none when the action was disabled or reset.
    std::optional<ControlId> Control() const { return control_; }
    // Real seconds since the world started.
    double Time() const { return time_; }

private:
    InputAction* action_;
    InputActionPhase phase_;
    Vec2 value_;
    std::optional<ControlId> control_;
    double time_;
};

}  // namespace engine
