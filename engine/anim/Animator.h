#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/anim/AnimatorParameterDef.h"
#include "engine/anim/AnimatorStateInfo.h"
#include "engine/core/Component.h"
#include "engine/core/InstanceOnly.h"

namespace engine {

class AnimationController;
struct AnimationEvent;
struct AnimatorTransitionDef;
class PoseBinding;
class StateHook;
template <class C>
class FieldBuilder;

// Runs a shared AnimationController on its object: parameter values, the current state, a
// blend to the next state, the hooks of every state, animation events and the pose of the
// object's parts. Stepped by the AnimationSystem in the animation phase of every frame:
//   1. transitions: none while a blend runs; else the first that holds, those from any state first;
//   2. playback: the active states' times advance by frame time x state speed;
//   3. hooks: exits left by Play, then enter (once per entry) and update for each active state;
//   4. events: every event the active states' clips passed, in time order, on every behaviour
//      of this object that has the operation;
//   5. a finished blend hands over to its target state; the pose is written.
// During a blend the source state stays the current one (CurrentState) and the target is
// NextState. Parts are bound on the first step after the animator starts (or after Rebind),
// and their poses at that moment are the rest poses used for channels a clip leaves alone.
// Switching the animator (or its object) off and on starts the default state again;
// parameter values are kept. Parameter names are looked up on every call.
class Animator : public ComponentOf<Animator> {
public:
    Animator();
    explicit Animator(std::shared_ptr<const AnimationController> controller);
    // Copies the controller only; the copy starts with default parameter values.
    Animator(const Animator& other);
    ~Animator() override;

    // Fields: "controller" (path of a controller file, relative to the asset root).
    static void DeclareFields(FieldBuilder<Animator>& fields);

    // Resets parameters, hooks and state; not allowed from this animator's own hooks or events
    // (std::logic_error).
    void SetController(std::shared_ptr<const AnimationController> controller);
    const AnimationController* Controller() const { return controller_.get(); }
    const std::shared_ptr<const AnimationController>& SharedController() const { return controller_; }

    // Parameters. Setters return false, and change nothing, when the controller has no
    // parameter of that name and kind; getters then return 0 / false.
    bool SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;
    bool SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    // Stays set until a transition that tests it fires; setting it again meanwhile changes nothing.
    bool SetTrigger(std::string_view name);
    bool ResetTrigger(std::string_view name);
    bool IsTriggerSet(std::string_view name) const;

    // Switches to the state at once, from its start, ending any blend; the pose of its first
    // moment is written now and its hooks' enter runs in the next step. Playing the current
    // state restarts it. False when there is no such state.
    bool Play(std::string_view state);

    // The current state (during a blend: the source). Not valid without a controller.
    AnimatorStateInfo CurrentState() const;
    // The blend's target state; not valid when no blend runs.
    AnimatorStateInfo NextState() const;
    bool IsInTransition() const { return state_->blending; }

    // Binds the parts again in the next step, taking their poses then as the rest poses.
    void Rebind();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class AnimationSystem;

    struct Slot {
        int state = -1;
        double time = 0.0;      // seconds in the state, state speed applied
        double previous = 0.0;  // time before the last advance
        bool entered = false;   // its hooks' OnStateEnter has run
        bool fresh = true;      // no events collected yet: one exactly at the start still counts
    };
    struct PendingExit {
        int state;
        float normalizedTime;
    };

    // Everything an animator plays with; a copy starts from nothing and builds its own from
    // the controller when first used.
    struct Runtime {
        const AnimationController* builtFor = nullptr;  // the controller values and hooks are for
        std::vector<float> values;                      // per parameter; bools and triggers 0 or 1
        std::vector<std::vector<std::unique_ptr<StateHook>>> hooks;  // per state
        std::unique_ptr<PoseBinding> binding;                        // made at the first bind
        Slot current;
        Slot next;
        bool blending = false;
        double blendElapsed = 0.0;
        double blendDuration = 0.0;
        std::vector<PendingExit> pendingExits;
        std::vector<const AnimationEvent*> events;
        std::uint64_t serial = 0;      // bumped by Play and restarts; a step stops when it changes
        std::uint64_t stepSerial = 0;  // serial when the running step began
        bool stepping = false;
    };

    void Step(float dt);
    bool StepPhases(float dt);
    void BuildRuntime();
    // The runtime, built for the current controller.
    Runtime& Live();
    PoseBinding& Binding();
    float ValueOf(int parameter) const;
    void Restart();
    void WritePose();
    const AnimatorTransitionDef* FindTransition() const;
    bool Holds(const AnimatorTransitionDef& transition) const;
    bool Begin(const AnimatorTransitionDef& transition);
    bool RunHooks(Slot& slot);
    bool ExitHooks(int state, float normalizedTime);
    void FireEvent(const AnimationEvent& event);
    void QueueExit(const Slot& slot);
    bool StillRunning() const;
    float Normalized(const Slot& slot) const;
    AnimatorStateInfo InfoOf(const Slot& slot) const;
    int ParameterOf(std::string_view name, AnimatorParameterType type) const;

    std::shared_ptr<const AnimationController> controller_;
    InstanceOnly<Runtime> state_;
};

}  // namespace engine
