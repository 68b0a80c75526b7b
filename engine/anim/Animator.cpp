/*
 * Plays a shared controller on one object, keeping what changes during play in a runtime that is
 * rebuilt when the controller differs from the one it was built for. Step binds the parts if
 * needed, runs the phases and then writes the pose. Hooks and events call back into the animator
 * in the middle of a step, so Play and Restart bump a serial, and the step gives up as soon as it
 * sees the serial change or the animator go inactive. Setters, Restart and Play go through Live
 * first, because they index arrays that exist only once the runtime is built.
 */
#include "engine/anim/Animator.h"

#include <cmath>
#include <filesystem>
#include <stdexcept>

#include "engine/anim/AnimationController.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/anim/PoseBinding.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace engine {

// The special members are defined here because the header only forward-declares PoseBinding and
// StateHook, and destroying their unique_ptrs needs the full types.
Animator::Animator() = default;

// Builds the values and hooks but enters no state: the current state stays -1 until OnEnable
// restarts the animator or Play picks one.
Animator::Animator(std::shared_ptr<const AnimationController> controller)
    : controller_(std::move(controller)) {
    BuildRuntime();
}

Animator::Animator(const Animator& other) = default;

Animator::~Animator() = default;

void Animator::DeclareFields(FieldBuilder<Animator>& fields) {
    fields.Custom(
        "controller",
        [](Animator& animator, const Json& json, LoadContext& context, const std::string& path) {
            if (json.is_null()) {
                animator.SetController(nullptr);
                return;
            }
            if (!json.is_string()) context.Fail(path, "expected the path of a controller file");
            if (!World::HasCurrent()) context.Fail(path, "controllers load only while a world exists");
            AnimationLibrary& library = World::Current().GetService<AnimationSystem>().Library();
            const std::string file = json.get<std::string>();
            // Tested before loading, so that a missing file is reported at this field's path in
            // the document.
            if (!std::filesystem::exists(library.Resolve(file)))
                context.Fail(path, "no controller file \"" + file + "\"");
            animator.SetController(library.Controller(file));
        },
        [](const Animator& animator) {
            return animator.controller_ ? Json(animator.controller_->Source()) : Json();
        });
}

// ---------------------------------------------------------------- setup

void Animator::SetController(std::shared_ptr<const AnimationController> controller) {
    // The running step holds references into the hook lists and pointers to clip events, which a
    // rebuild would pull away from under it.
    if (state_->stepping)
        throw std::logic_error("an animator's controller cannot change inside its own step");
    controller_ = std::move(controller);
    BuildRuntime();
    if (IsActiveAndEnabled()) Restart();
}

// Resets everything derived from the controller. Values are indexed like the controller's
// parameters and hooks like its states, so both must be filled in the controller's order.
void Animator::BuildRuntime() {
    Runtime& runtime = *state_;
    runtime.builtFor = controller_.get();
    runtime.values.clear();
    runtime.hooks.clear();
    // Clip indices belong to the old controller, so the next step has to bind the parts again.
    Binding().Clear();
    runtime.current = {};
    runtime.next = {};
    runtime.blending = false;
    runtime.pendingExits.clear();
    ++runtime.serial;
    if (!controller_) return;
    for (const AnimatorParameterDef& parameter : controller_->Parameters())
        runtime.values.push_back(parameter.defaultValue);
    for (const AnimatorStateDef& state : controller_->States()) {
        // A state without hooks still gets an empty list, which keeps list index and state index
        // equal.
        auto& copies = runtime.hooks.emplace_back();
        // Hooks are cloned because the controller is shared and each animator needs instances of
        // its own.
        for (const auto& hook : state.hooks) copies.push_back(hook->Clone());
    }
}

Animator::Runtime& Animator::Live() {
    if (state_->builtFor != controller_.get()) BuildRuntime();
    return *state_;
}

PoseBinding& Animator::Binding() {
    if (!state_->binding) state_->binding = std::make_unique<PoseBinding>();
    return *state_->binding;
}

// Needs a controller and a valid index. A const getter cannot build the runtime, so before the
// first build it answers with the controller's default, the value a build would store.
float Animator::ValueOf(int parameter) const {
    const auto index = static_cast<std::size_t>(parameter);
    return state_->builtFor == controller_.get() ? state_->values[index]
                                                 : controller_->Parameters()[index].defaultValue;
}

// Starts the default state from time 0 and leaves the parameter values alone. Unlike Play it
// queues no exits and drops those still waiting, so the abandoned state's hooks get no OnStateExit
// from here.
void Animator::Restart() {
    if (!controller_) return;
    Live();
    state_->current = {};
    state_->current.state = controller_->DefaultState();
    state_->next = {};
    state_->blending = false;
    state_->pendingExits.clear();
    ++state_->serial;
    // Does nothing before the first bind; on a later enable the old binding is still there and the
    // default state's first pose shows at once.
    WritePose();
}

void Animator::Rebind() {
    Binding().Clear();
}

void Animator::OnEnable() {
    GetWorld().GetService<AnimationSystem>().Add(*this);
    Restart();
}

void Animator::OnDisable() {
    // FindService may come back empty, and then there is no list to leave.
    if (auto* system = GetWorld().FindService<AnimationSystem>()) system->Remove(*this);
}

// ---------------------------------------------------------------- parameters

int Animator::ParameterOf(std::string_view name, AnimatorParameterType type) const {
    if (!controller_) return -1;
    const int index = controller_->FindParameter(name);
    if (index < 0 || controller_->Parameters()[static_cast<std::size_t>(index)].type != type) return -1;
    return index;
}

bool Animator::SetFloat(std::string_view name, float value) {
    const int index = ParameterOf(name, AnimatorParameterType::Float);
    if (index < 0) return false;
    Live().values[static_cast<std::size_t>(index)] = value;
    return true;
}

float Animator::GetFloat(std::string_view name) const {
    const int index = ParameterOf(name, AnimatorParameterType::Float);
    return index < 0 ? 0.0f : ValueOf(index);
}

bool Animator::SetBool(std::string_view name, bool value) {
    const int index = ParameterOf(name, AnimatorParameterType::Bool);
    if (index < 0) return false;
    Live().values[static_cast<std::size_t>(index)] = value ? 1.0f : 0.0f;
    return true;
}

bool Animator::GetBool(std::string_view name) const {
    const int index = ParameterOf(name, AnimatorParameterType::Bool);
    return index >= 0 && ValueOf(index) != 0.0f;
}

bool Animator::SetTrigger(std::string_view name) {
    const int index = ParameterOf(name, AnimatorParameterType::Trigger);
    if (index < 0) return false;
    Live().values[static_cast<std::size_t>(index)] = 1.0f;
    return true;
}

bool Animator::ResetTrigger(std::string_view name) {
    const int index = ParameterOf(name, AnimatorParameterType::Trigger);
    if (index < 0) return false;
    Live().values[static_cast<std::size_t>(index)] = 0.0f;
    return true;
}

bool Animator::IsTriggerSet(std::string_view name) const {
    const int index = ParameterOf(name, AnimatorParameterType::Trigger);
    return index >= 0 && ValueOf(index) != 0.0f;
}

// ---------------------------------------------------------------- queries and Play

float Animator::Normalized(const Slot& slot) const {
    // Not wrapped, so passes can be counted: 3 seconds into a looping 2 second clip is 1.5.
    return static_cast<float>(slot.time / controller_->LengthOf(slot.state));
}

AnimatorStateInfo Animator::InfoOf(const Slot& slot) const {
    if (!controller_ || slot.state < 0) return {};
    const AnimatorStateDef& state = controller_->States()[static_cast<std::size_t>(slot.state)];
    return {state.name, state.tag, Normalized(slot), controller_->LengthOf(slot.state), state.loop};
}

AnimatorStateInfo Animator::CurrentState() const {
    return InfoOf(state_->current);
}

AnimatorStateInfo Animator::NextState() const {
    return state_->blending ? InfoOf(state_->next) : AnimatorStateInfo{};
}

// Records an exit for the next step to deliver. The normalized time is taken now because Play
// overwrites the slot right after. A state whose enter hooks never ran gets no exit: after two
// Play calls before one step, the first target is dropped silently.
void Animator::QueueExit(const Slot& slot) {
    if (slot.state >= 0 && slot.entered && !state_->hooks[static_cast<std::size_t>(slot.state)].empty()) {
        state_->pendingExits.push_back({slot.state, Normalized(slot)});
    }
}

bool Animator::Play(std::string_view state) {
    if (!controller_) return false;
    const int index = controller_->FindState(state);
    if (index < 0) return false;
    Live();
    // Both calls must come before the slots are reset; during a blend the source's exit is
    // delivered before the target's.
    QueueExit(state_->current);
    if (state_->blending) QueueExit(state_->next);
    state_->current = {};
    state_->current.state = index;
    state_->next = {};
    state_->blending = false;
    // Stops a step that is running, if a hook or event made this call.
    ++state_->serial;
    WritePose();
    return true;
}

// ---------------------------------------------------------------- the step

void Animator::Step(float dt) {
    if (!controller_) return;
    Live();
    if (!Binding().IsBound()) {
        std::vector<const AnimationClip*> clips;
        for (const auto& clip : controller_->Clips()) clips.push_back(clip.get());
        Binding().Bind(Owner(), clips);
    }
    // Set only after binding and cleared by the destructor of Done, so the flag also drops when a
    // hook or operation throws.
    state_->stepping = true;
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{state_->stepping};
    // A false result means the step was cut short; Play and Restart have then written their own
    // pose, which must not be overwritten.
    if (StepPhases(dt)) WritePose();
}

// Checked after callbacks. The serial catches Play and also an off-and-on switch, which leaves the
// animator active but in a new run.
bool Animator::StillRunning() const {
    return IsActiveAndEnabled() && state_->serial == state_->stepSerial;
}

// False when a hook or event switched the animator off or replayed it: the rest of the step
// belongs to a state that is no longer playing.
bool Animator::StepPhases(float dt) {
    state_->stepSerial = state_->serial;

    // Exits of the states that Play left.
    for (std::size_t i = 0; i < state_->pendingExits.size(); ++i) {
        // Copied, because an exit hook that calls Play can append to this vector and move its
        // elements.
        const PendingExit exit = state_->pendingExits[i];
        if (!ExitHooks(exit.state, exit.normalizedTime)) {
            state_->pendingExits.erase(state_->pendingExits.begin(),
                                       state_->pendingExits.begin() + static_cast<std::ptrdiff_t>(i) + 1);
            return false;
        }
    }
    state_->pendingExits.clear();

    // 1. transitions
    if (!state_->blending) {
        // Tested before time advances, so exit times see the movement of the previous step, and a
        // state entered here already moves by this frame's time.
        if (const AnimatorTransitionDef* transition = FindTransition()) {
            if (!Begin(*transition)) return false;
        }
    }

    // 2. playback
    const auto advance = [this, dt](Slot& slot) {
        // The pair previous and time marks the stretch covered by this step; event collection
        // reads it now and Holds reads it in the next step.
        slot.previous = slot.time;
        slot.time +=
            static_cast<double>(dt) * controller_->States()[static_cast<std::size_t>(slot.state)].speed;
    };
    advance(state_->current);
    if (state_->blending) {
        advance(state_->next);
        state_->blendElapsed += dt;
    }

    // 3. hooks
    if (!RunHooks(state_->current)) return false;
    if (state_->blending && !RunHooks(state_->next)) return false;

    // 4. events, gathered first so that a callback cannot disturb the walk over the clips
    state_->events.clear();
    const auto collect = [this](Slot& slot) {
        const AnimatorStateDef& state = controller_->States()[static_cast<std::size_t>(slot.state)];
        if (const AnimationClip* clip = controller_->ClipOf(slot.state)) {
            clip->CollectEvents(slot.previous, slot.time, slot.fresh, state.loop, state_->events);
        }
        // Cleared even for a state without a clip, once its first step has been collected.
        slot.fresh = false;
    };
    collect(state_->current);
    if (state_->blending) collect(state_->next);
    for (std::size_t i = 0; i < state_->events.size(); ++i) {
        FireEvent(*state_->events[i]);
        if (!StillRunning()) return false;
    }

    // 5. a finished blend hands over
    if (state_->blending && state_->blendElapsed >= state_->blendDuration) {
        // The slots are swapped before the exit hooks run, so those hooks see the target as the
        // current state and a Play from them queues the target's exit. The target keeps its time
        // and its entered flag, so it neither jumps nor enters twice.
        const Slot leaving = state_->current;
        state_->current = state_->next;
        state_->next = {};
        state_->blending = false;
        if (leaving.entered && !ExitHooks(leaving.state, Normalized(leaving))) return false;
    }
    return true;
}

// Returns the first transition that holds and changes nothing; Begin consumes the triggers. Needs
// a valid current state.
const AnimatorTransitionDef* Animator::FindTransition() const {
    const auto& transitions = controller_->Transitions();
    for (int index : controller_->AnyStateTransitions()) {
        const AnimatorTransitionDef& transition = transitions[static_cast<std::size_t>(index)];
        // Without this an any-state transition whose condition stays true would restart its own
        // target again and again.
        if (transition.to == state_->current.state && !transition.canReenter) continue;
        if (Holds(transition)) return &transition;
    }
    for (int index : controller_->States()[static_cast<std::size_t>(state_->current.state)].transitions) {
        const AnimatorTransitionDef& transition = transitions[static_cast<std::size_t>(index)];
        if (Holds(transition)) return &transition;
    }
    return nullptr;
}

// Exit time and conditions must all hold; a transition with neither holds at once. For any-state
// transitions too, the exit time is measured in the current state.
bool Animator::Holds(const AnimatorTransitionDef& transition) const {
    if (transition.exitTime) {
        const double length = controller_->LengthOf(state_->current.state);
        const double now = state_->current.time / length;
        const double exit = *transition.exitTime;
        if (now < exit) return false;
        if (controller_->States()[static_cast<std::size_t>(state_->current.state)].loop) {
            // Once per pass: only in the step that carried the time over exit + k.
            const double crossed = exit + std::floor(now - exit);
            if (crossed <= state_->current.previous / length) return false;
        }
    }
    for (const AnimatorConditionDef& condition : transition.conditions) {
        const float value = ValueOf(condition.parameter);
        bool holds = false;
        switch (condition.test) {
            case AnimatorConditionDef::Test::Greater:
                holds = value > condition.threshold;
                break;
            case AnimatorConditionDef::Test::Less:
                holds = value < condition.threshold;
                break;
            case AnimatorConditionDef::Test::IsTrue:
            case AnimatorConditionDef::Test::TriggerSet:
                holds = value != 0.0f;
                break;
            case AnimatorConditionDef::Test::IsFalse:
                holds = value == 0.0f;
                break;
        }
        if (!holds) return false;
    }
    return true;
}

// Uses up the triggers this transition tests; others stay set. Returns false when an exit hook
// ended the step. A cut runs the old state's exit before the new state's enter, while a blend runs
// the target's enter first and the source's exit at the handover.
bool Animator::Begin(const AnimatorTransitionDef& transition) {
    for (const AnimatorConditionDef& condition : transition.conditions) {
        if (condition.test == AnimatorConditionDef::Test::TriggerSet) {
            state_->values[static_cast<std::size_t>(condition.parameter)] = 0.0f;
        }
    }
    Slot entering;
    entering.state = transition.to;
    // Into the playing state itself there is nothing to blend from: it restarts.
    if (transition.blend <= 0.0f || transition.to == state_->current.state) {
        const Slot leaving = state_->current;
        state_->current = entering;
        return !leaving.entered || ExitHooks(leaving.state, Normalized(leaving));
    }
    state_->next = entering;
    state_->blending = true;
    state_->blendElapsed = 0.0;
    state_->blendDuration = transition.blend;
    return true;
}

// Runs after the advance, so enter already sees this frame's time: a 0.5 second frame in a 2
// second clip at speed 1 enters at 0.25. Enter and the first update share a step.
bool Animator::RunHooks(Slot& slot) {
    auto& hooks = state_->hooks[static_cast<std::size_t>(slot.state)];
    const float normalized = Normalized(slot);
    if (!slot.entered) {
        // Set before the calls, so that a Play from an enter hook still queues this state's exit.
        slot.entered = true;
        for (auto& hook : hooks) {
            hook->OnStateEnter(*this, normalized);
            if (!StillRunning()) return false;
        }
    }
    for (auto& hook : hooks) {
        hook->OnStateUpdate(*this, normalized);
        if (!StillRunning()) return false;
    }
    return true;
}

// Takes the state and time by value because the slot may already hold another state. A hook that
// ends the run keeps the later hooks of this state from being called.
bool Animator::ExitHooks(int state, float normalizedTime) {
    for (auto& hook : state_->hooks[static_cast<std::size_t>(state)]) {
        hook->OnStateExit(*this, normalizedTime);
        if (!StillRunning()) return false;
    }
    return true;
}

void Animator::FireEvent(const AnimationEvent& event) {
    // Listed first: an operation may add or destroy behaviours.
    for (Behaviour* behaviour : Owner().GetComponents<Behaviour>()) {
        // Checked for each entry, since an earlier operation in this loop may have destroyed a
        // listed behaviour.
        if (behaviour->IsAlive() && behaviour->HasOperation(event.operation)) {
            behaviour->CallOperation(event.operation, event.argument);
        }
    }
}

// Samples the active states and hands the pose to the binding. It returns early while nothing is
// bound, so callers need not check.
void Animator::WritePose() {
    if (!controller_ || !Binding().IsBound() || state_->current.state < 0) return;
    const auto& states = controller_->States();
    const auto sample = [&](const Slot& slot) {
        const AnimationClip* clip = controller_->ClipOf(slot.state);
        return clip == nullptr
                   ? 0.0f
                   : clip->SampleTime(slot.time, states[static_cast<std::size_t>(slot.state)].loop);
    };
    const int a = states[static_cast<std::size_t>(state_->current.state)].clip;
    if (state_->blending) {
        // The target's share: 0.25 seconds into a 0.5 second blend is 0.5. Step has handed over a
        // finished blend by now, so elapsed is still below the duration.
        const float weight = state_->blendDuration > 0.0
                                 ? static_cast<float>(state_->blendElapsed / state_->blendDuration)
                                 : 1.0f;
        Binding().Apply(a, sample(state_->current), states[static_cast<std::size_t>(state_->next.state)].clip,
                        sample(state_->next), weight);
    } else {
        Binding().Apply(a, sample(state_->current), -1, 0.0f, 0.0f);
    }
}

}  // namespace engine
