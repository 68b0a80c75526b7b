#pragma once

#include <memory>

namespace engine {

class Animator;

// Code attached to one state of an animation controller. Each animator has its own instance
// of every hook of every state, made by copying the configured one, so a hook may keep
// per-entry state in its fields. All calls come from the animation step of the frame, on
// the main thread, in this order for a state:
// - OnStateEnter: once per entry, in the first step after the state became active (through a
//   transition, Play, or the animator's start), right before the first OnStateUpdate;
// - OnStateUpdate: every step while the state is active, the blend's target state included;
// - OnStateExit: once when the state stops being active after an OnStateEnter.
// normalizedTime is the state's time divided by its clip's length (above 1 once a looping
// state repeats). The animated object is animator.Owner(): reach its behaviours from there.
// A hook may set parameters or call Play; it must not change the animator's controller.
class StateHook {
public:
    virtual ~StateHook() = default;
    virtual std::unique_ptr<StateHook> Clone() const = 0;

    virtual void OnStateEnter(Animator& animator, float normalizedTime) {}
    virtual void OnStateUpdate(Animator& animator, float normalizedTime) {}
    virtual void OnStateExit(Animator& animator, float normalizedTime) {}

protected:
    StateHook() = default;
    StateHook(const StateHook&) = default;
    StateHook& operator=(const StateHook&) = default;
};

// Gives a hook class its Clone through its copy constructor:
// class ThrowingSMB : public engine::StateHookOf<ThrowingSMB> { ... };
template <class Derived>
class StateHookOf : public StateHook {
public:
    std::unique_ptr<StateHook> Clone() const override {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }
};

}  // namespace engine
