/*
 * Keeps the state of one action and turns changes in its controls into started, performed and
 * canceled reports. Enabling registers the action with the world's input system; Prime and
 * Evaluate then both use Measure to find the strongest usable binding, and Evaluate compares the
 * result with the stored state according to the action's type. Report is the one place that calls
 * subscribers. A subscriber may disable the action from inside a report, so enabled_ is tested
 * again before a report is followed by another or by a return to Waiting.
 */
#include "engine/input/InputAction.h"

#include "engine/core/World.h"
#include "engine/input/InputActionAsset.h"
#include "engine/input/InputActionMap.h"
#include "engine/input/InputDeviceState.h"
#include "engine/input/InputSystem.h"

namespace engine {

InputAction::InputAction(InputActionMap& map, std::string name, std::string id, InputActionType type,
                         std::string expectedControlType)
    : map_(&map),
      name_(std::move(name)),
      id_(std::move(id)),
      type_(type),
      expectedControlType_(std::move(expectedControlType)) {}

InputAction::~InputAction() {
    // system_ is null after Disable or ForgetSystem, so the system is called only while the action
    // still has a link to it.
    if (system_ != nullptr) system_->Unregister(*this);
}

void InputAction::Enable() {
    if (enabled_) return;
    enabled_ = true;
    // The state is reset before Register, so whatever the system does with the action there starts
    // from a waiting action with a zero value.
    phase_ = InputActionPhase::Waiting;
    pressed_ = false;
    value_ = Vec2(0.0f);
    // Without a current world the action still counts as enabled, but it has no system.
    if (World::HasCurrent()) {
        system_ = &World::Current().GetService<InputSystem>();
        system_->Register(*this);
    }
}

void InputAction::Disable() {
    if (!enabled_) return;
    // A pass-through action is left out because it never reports canceled.
    if (type_ != InputActionType::PassThrough &&
        (phase_ == InputActionPhase::Started || phase_ == InputActionPhase::Performed)) {
        // Cleared before the report, so that subscribers to canceled read zero and not the last
        // held value. No control is passed, since none caused the cancel.
        value_ = Vec2(0.0f);
        pressed_ = false;
        Report(InputActionPhase::Canceled, std::nullopt,
               World::HasCurrent() ? World::Current().GetTime().realTime : 0.0);
    }
    enabled_ = false;
    pressed_ = false;
    value_ = Vec2(0.0f);
    phase_ = InputActionPhase::Disabled;
    if (system_ != nullptr) system_->Unregister(*this);
    system_ = nullptr;
}

std::int64_t InputAction::CurrentFrame() const {
    // The frame fields start at -1, so -2 keeps an action with no system from matching a press,
    // release or performed report that never happened.
    return system_ != nullptr ? system_->Frame() : -2;
}
bool InputAction::WasPressedThisFrame() const {
    return pressedFrame_ == CurrentFrame();
}
bool InputAction::WasReleasedThisFrame() const {
    return releasedFrame_ == CurrentFrame();
}
bool InputAction::WasPerformedThisFrame() const {
    return performedFrame_ == CurrentFrame();
}

// The pointers lead into the map's own list, so they hold only as long as that list is not
// changed.
std::vector<const InputBinding*> InputAction::Bindings() const {
    std::vector<const InputBinding*> found;
    for (const InputBinding& binding : map_->Bindings()) {
        if (binding.action == name_) found.push_back(&binding);
    }
    return found;
}

// Only the resolved control changes. The map's entry keeps its path text, and Usable goes on
// comparing a mask's path with that text.
void InputAction::Rebind(int bindingIndex, ControlId control) {
    for (ResolvedBinding& resolved : resolved_) {
        if (!resolved.composite && resolved.binding == bindingIndex) {
            resolved.control = control;
            return;
        }
    }
    ResolvedBinding added;
    added.control = control;
    added.binding = bindingIndex;
    resolved_.push_back(std::move(added));
}

void InputAction::Unbind(int bindingIndex) {
    // Composites stay, even if their own entry has this index. A later Rebind with the same index
    // adds a single control again.
    std::erase_if(resolved_, [bindingIndex](const ResolvedBinding& resolved) {
        return !resolved.composite && resolved.binding == bindingIndex;
    });
}

// A binding must pass the asset's device list and then its binding mask; a filter that is not set
// lets everything through. A device list that is set but empty refuses every device.
bool InputAction::Usable(int bindingIndex, ControlId control) const {
    const InputActionAsset& asset = map_->Asset();
    if (const auto& devices = asset.Devices()) {
        bool listed = false;
        for (InputDeviceKind device : *devices) listed = listed || device == control.device;
        if (!listed) return false;
    }
    if (const auto& mask = asset.BindingMask()) {
        const InputBinding& binding = map_->Bindings()[static_cast<std::size_t>(bindingIndex)];
        if (!mask->path.empty() && binding.path != mask->path) return false;
        if (!mask->groups.empty()) {
            // Splits at semicolons and drops empty pieces: "a;;b" gives "a" and "b". A missing
            // separator is clamped to the text's size, so the next start lies past the end and
            // stops the loop.
            auto split = [](const std::string& text) {
                std::vector<std::string> parts;
                std::size_t start = 0;
                while (start <= text.size()) {
                    const std::size_t end = std::min(text.find(';', start), text.size());
                    if (end > start) parts.push_back(text.substr(start, end - start));
                    start = end + 1;
                }
                return parts;
            };
            // One common group is enough: mask "a;b" accepts a binding in "b;c". A binding without
            // groups fails here.
            bool shared = false;
            for (const auto& wanted : split(mask->groups)) {
                for (const auto& group : split(binding.groups)) shared = shared || group == wanted;
            }
            if (!shared) return false;
        }
    }
    return true;
}

void InputAction::Measure(const InputEvaluation& evaluation, Vec2& value, float& strength,
                          std::optional<ControlId>& driver) const {
    // The strongest binding drives the action.
    value = Vec2(0.0f);
    strength = 0.0f;
    driver.reset();
    auto read = [&](ControlId control) { return evaluation.state.Read(control); };
    for (const ResolvedBinding& binding : resolved_) {
        Vec2 candidate(0.0f);
        std::optional<ControlId> control;
        if (binding.composite) {
            // Each direction keeps its strongest part, so two keys bound to up do not add up,
            // while up and down held together cancel out.
            float up = 0, down = 0, left = 0, right = 0;
            float partStrength = 0.0f;
            for (const auto& part : binding.parts) {
                if (!Usable(part.binding, part.control)) continue;
                const float v = read(part.control).x;
                // The composite reports its strongest part as the driver; on a tie the earlier
                // part stays.
                if (v > partStrength) {
                    partStrength = v;
                    control = part.control;
                }
                switch (part.direction) {
                    case ResolvedBinding::Direction::Up:
                        up = std::max(up, v);
                        break;
                    case ResolvedBinding::Direction::Down:
                        down = std::max(down, v);
                        break;
                    case ResolvedBinding::Direction::Left:
                        left = std::max(left, v);
                        break;
                    case ResolvedBinding::Direction::Right:
                        right = std::max(right, v);
                        break;
                }
            }
            candidate = Vec2(right - left, up - down);
            const float length = glm::length(candidate);
            // Up and right at 1 give (1, 1), which becomes about (0.71, 0.71). The length test
            // avoids dividing by zero when nothing is held or opposites cancel.
            if (binding.normalize && length > 0.0f) candidate /= length;
        } else {
            if (!Usable(binding.binding, binding.control)) continue;
            candidate = read(binding.control);
            control = binding.control;
        }
        const float length = glm::length(candidate);
        // The strict comparison lets the earlier binding win a tie, and leaves the driver empty
        // when everything is at rest.
        if (length > strength) {
            strength = length;
            value = candidate;
            driver = control;
        }
    }
    if (expectedControlType_ == "Button" || type_ == InputActionType::Button) {
        // A stick at (0.3, 0.4) becomes (0.5, 0). When y is already 0 the value stays as it is,
        // including the sign of x.
        if (value.y != 0.0f)
            value = Vec2(strength, 0.0f);  // a button action bound to a vector reads its length
    }
}

void InputAction::Prime(const InputEvaluation& evaluation) {
    Vec2 value;
    float strength = 0.0f;
    std::optional<ControlId> driver;
    Measure(evaluation, value, strength, driver);
    // A button already held when its action is enabled counts only after a fresh press.
    waitForRelease_ = type_ == InputActionType::Button && strength >= evaluation.pressPoint;
}

void InputAction::Evaluate(const InputEvaluation& evaluation) {
    if (!enabled_) return;
    Vec2 value;
    float strength = 0.0f;
    std::optional<ControlId> driver;
    Measure(evaluation, value, strength, driver);
    // Evaluations are dropped until the strength falls below the press point. That same call then
    // carries on with the normal handling.
    if (waitForRelease_) {
        if (strength >= evaluation.pressPoint) return;
        waitForRelease_ = false;
    }
    switch (type_) {
        case InputActionType::Button: {
            const bool down = strength >= evaluation.pressPoint;
            if (!pressed_ && down) {
                pressed_ = true;
                value_ = value;
                pressedFrame_ = evaluation.frame;
                Report(InputActionPhase::Started, driver, evaluation.time);
                // A subscriber to started may have disabled the action; performed must then not
                // follow.
                if (!enabled_) return;
                performedFrame_ = evaluation.frame;
                Report(InputActionPhase::Performed, driver, evaluation.time);
            } else if (pressed_ && !down) {
                pressed_ = false;
                // The value at release need not be zero: with a press point of 0.5, a trigger that
                // falls to 0.3 reports canceled with 0.3.
                value_ = value;
                releasedFrame_ = evaluation.frame;
                Report(InputActionPhase::Canceled, driver, evaluation.time);
                if (enabled_) phase_ = InputActionPhase::Waiting;
            } else {
                // Between press and release the value still follows the control, but without a
                // report.
                value_ = value;
            }
            break;
        }
        case InputActionType::Value: {
            // Any strength above zero counts here, not the press point. Readings of 0.4, 0.4, 0.7
            // and 0 give started and performed, nothing, performed, then canceled.
            if (strength > 0.0f) {
                if (phase_ == InputActionPhase::Waiting) {
                    value_ = value;
                    Report(InputActionPhase::Started, driver, evaluation.time);
                    if (!enabled_) return;
                    performedFrame_ = evaluation.frame;
                    Report(InputActionPhase::Performed, driver, evaluation.time);
                } else if (value != value_) {
                    value_ = value;
                    performedFrame_ = evaluation.frame;
                    Report(InputActionPhase::Performed, driver, evaluation.time);
                }
            } else if (phase_ == InputActionPhase::Started || phase_ == InputActionPhase::Performed) {
                value_ = Vec2(0.0f);
                // At zero strength Measure has set no driver, so this report carries no control.
                Report(InputActionPhase::Canceled, driver, evaluation.time);
                if (enabled_) phase_ = InputActionPhase::Waiting;
            }
            pressed_ = strength >= evaluation.pressPoint;
            break;
        }
        case InputActionType::PassThrough: {
            // A return to zero is a change like any other and reports performed. Enable stores
            // zero, so a control at rest reports nothing at first.
            if (value != value_) {
                value_ = value;
                performedFrame_ = evaluation.frame;
                Report(InputActionPhase::Performed, driver, evaluation.time);
            }
            pressed_ = strength >= evaluation.pressPoint;
            break;
        }
    }
}

void InputAction::Report(InputActionPhase phase, std::optional<ControlId> control, double time) {
    // The phase is set before subscribers run, so they see the new one through Phase(). Callers
    // set value_ first, because the context is built from it.
    phase_ = phase;
    const InputCallbackContext context(*this, phase, value_, control, time);
    switch (phase) {
        case InputActionPhase::Started:
            started.Invoke(context);
            break;
        case InputActionPhase::Performed:
            performed.Invoke(context);
            break;
        case InputActionPhase::Canceled:
            canceled.Invoke(context);
            break;
        default:
            break;
    }
}

}  // namespace engine
