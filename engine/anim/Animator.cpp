/*
 * Plays a shared controller for one object, with parameter values, hook copies and playback slots
 * of its own. Each step runs queued exit hooks, picks a transition, advances time, calls hooks,
 * fires events, finishes a blend and then writes the pose. Hooks and events may call back into the
 * animator, so Play, Restart and BuildRuntime raise serial_, and a running step stops as soon as
 * it sees the change. Hook lists, values and clips are all addressed by the controller's indexes.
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

Animator::Animator() : binding_(std::make_unique<PoseBinding>()) {}

Animator::Animator(std::shared_ptr<const AnimationController> controller)
    : controller_(std::move(controller)), binding_(std::make_unique<PoseBinding>()) {
    BuildRuntime();
}

// A copy shares the controller but starts with default parameter values, fresh hooks and an empty
// binding, because the original's binding belongs to the original's object.
Animator::Animator(const Animator& other)
    : ComponentOf<Animator>(other),
      controller_(other.controller_),
      binding_(std::make_unique<PoseBinding>()) {
    BuildRuntime();
}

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
            // Checked here so that a missing file is reported at this field, not from inside the
            // loader.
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
    // BuildRuntime destroys the hook copies, and one of them may be the caller.
    if (stepping_) throw std::logic_error("an animator's controller cannot change inside its own step");
    controller_ = std::move(controller);
    BuildRuntime();
    // An animator that is switched off gets its restart from OnEnable.
    if (IsActiveAndEnabled()) Restart();
}

// Rebuilds everything that depends on the controller. values_ and hooks_ must match its parameters
// and states one for one, because they are indexed without further checks.
void Animator::BuildRuntime() {
    values_.clear();
    hooks_.clear();
    binding_->Clear();
    current_ = {};
    next_ = {};
    blending_ = false;
    pendingExits_.clear();
    ++serial_;
    if (!controller_) return;
    for (const AnimatorParameterDef& parameter : controller_->Parameters())
        values_.push_back(parameter.defaultValue);
    for (const AnimatorStateDef& state : controller_->States()) {
        // A state without hooks still gets an empty list, which keeps later states at their own
        // index.
        auto& copies = hooks_.emplace_back();
        for (const auto& hook : state.hooks) copies.push_back(hook->Clone());
    }
}

// Returns to the default state without calling exit hooks, and drops those still queued. Parameter
// values, set triggers and the binding are kept.
void Animator::Restart() {
    if (!controller_) return;
    current_ = {};
    current_.state = controller_->DefaultState();
    next_ = {};
    blending_ = false;
    pendingExits_.clear();
    ++serial_;
    WritePose();
}

// The next Step finds the binding empty and binds again to the object as it is then.
void Animator::Rebind() {
    binding_->Clear();
}

void Animator::OnEnable() {
    GetWorld().GetService<AnimationSystem>().Add(*this);
    Restart();
}

void Animator::OnDisable() {
    // Looks the service up without requiring it, so switching off also works when the system is
    // not there.
    if (auto* system = GetWorld().FindService<AnimationSystem>()) system->Remove(*this);
}

// ---------------------------------------------------------------- parameters

int Animator::ParameterOf(std::string_view name, AnimatorParameterType type) const {
    if (!controller_) return -1;
    const int index = controller_->FindParameter(name);
    // A name that exists with another type is treated like an unknown one, so SetBool on a float
    // parameter changes nothing and returns false.
    if (index < 0 || controller_->Parameters()[static_cast<std::size_t>(index)].type != type) return -1;
    return index;
}

bool Animator::SetFloat(std::string_view name, float value) {
    const int index = ParameterOf(name, AnimatorParameterType::Float);
    if (index < 0) return false;
    values_[static_cast<std::size_t>(index)] = value;
    return true;
}

float Animator::GetFloat(std::string_view name) const {
    const int index = ParameterOf(name, AnimatorParameterType::Float);
    return index < 0 ? 0.0f : values_[static_cast<std::size_t>(index)];
}

bool Animator::SetBool(std::string_view name, bool value) {
    const int index = ParameterOf(name, AnimatorParameterType::Bool);
    if (index < 0) return false;
    values_[static_cast<std::size_t>(index)] = value ? 1.0f : 0.0f;
    return true;
}

bool Animator::GetBool(std::string_view name) const {
    const int index = ParameterOf(name, AnimatorParameterType::Bool);
    return index >= 0 && values_[static_cast<std::size_t>(index)] != 0.0f;
}

// The trigger stays set until a transition that tests it is taken or ResetTrigger clears it.
// Setting it twice before then has the effect of setting it once.
bool Animator::SetTrigger(std::string_view name) {
    const int index = ParameterOf(name, AnimatorParameterType::Trigger);
    if (index < 0) return false;
    values_[static_cast<std::size_t>(index)] = 1.0f;
    return true;
}

bool Animator::ResetTrigger(std::string_view name) {
    const int index = ParameterOf(name, AnimatorParameterType::Trigger);
    if (index < 0) return false;
    values_[static_cast<std::size_t>(index)] = 0.0f;
    return true;
}

bool Animator::IsTriggerSet(std::string_view name) const {
    const int index = ParameterOf(name, AnimatorParameterType::Trigger);
    return index >= 0 && values_[static_cast<std::size_t>(index)] != 0.0f;
}

// ---------------------------------------------------------------- queries and Play

float Animator::Normalized(const Slot& slot) const {
    // Not wrapped for loops: 1.2 seconds into a clip of 0.8 gives 1.5, the middle of the second
    // pass. Needs a controller and a valid state.
    return static_cast<float>(slot.time / controller_->LengthOf(slot.state));
}

AnimatorStateInfo Animator::InfoOf(const Slot& slot) const {
    if (!controller_ || slot.state < 0) return {};
    const AnimatorStateDef& state = controller_->States()[static_cast<std::size_t>(slot.state)];
    return {state.name, state.tag, Normalized(slot), controller_->LengthOf(slot.state), state.loop};
}

AnimatorStateInfo Animator::CurrentState() const {
    return InfoOf(current_);
}

AnimatorStateInfo Animator::NextState() const {
    return blending_ ? InfoOf(next_) : AnimatorStateInfo{};
}

// Only a state whose enter hooks have begun is owed an exit. The normalized time is taken now
// because the caller is about to overwrite the slot.
void Animator::QueueExit(const Slot& slot) {
    if (slot.state >= 0 && slot.entered && !hooks_[static_cast<std::size_t>(slot.state)].empty()) {
        pendingExits_.push_back({slot.state, Normalized(slot)});
    }
}

// Switches at once, without a blend, and also restarts the state that is already playing. Exit
// hooks are queued for the next step, not called from here, so Play can be used inside a hook. An
// unknown name leaves playback untouched.
bool Animator::Play(std::string_view state) {
    if (!controller_) return false;
    const int index = controller_->FindState(state);
    if (index < 0) return false;
    QueueExit(current_);
    // During a blend both states are playing, so both may owe an exit.
    if (blending_) QueueExit(next_);
    current_ = {};
    current_.state = index;
    next_ = {};
    blending_ = false;
    ++serial_;
    WritePose();
    return true;
}

// ---------------------------------------------------------------- the step

void Animator::Step(float dt) {
    if (!controller_) return;
    // Binding waits for the first step; until then WritePose does nothing. The clips are passed in
    // controller order, so the clip index of a state also selects its clip in the binding.
    if (!binding_->IsBound()) {
        std::vector<const AnimationClip*> clips;
        for (const auto& clip : controller_->Clips()) clips.push_back(clip.get());
        binding_->Bind(Owner(), clips);
    }
    stepping_ = true;
    // Clears the flag when a hook or event throws as well; otherwise SetController would refuse
    // from then on.
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{stepping_};
    // An interrupted step writes nothing: Play and Restart have written their own pose, and an
    // animator that was switched off should not move its object.
    if (StepPhases(dt)) WritePose();
}

// The serial also catches an animator that was switched off and on again within one callback,
// since OnEnable restarts it.
bool Animator::StillRunning() const {
    return IsActiveAndEnabled() && serial_ == stepSerial_;
}

// False when a hook or event switched the animator off or replayed it: the rest of the step
// belongs to a state that is no longer playing.
bool Animator::StepPhases(float dt) {
    stepSerial_ = serial_;

    // Exits of the states that Play left.
    for (std::size_t i = 0; i < pendingExits_.size(); ++i) {
        // A copy, because an exit hook that calls Play can append to this list and move its
        // storage.
        const PendingExit exit = pendingExits_[i];
        if (!ExitHooks(exit.state, exit.normalizedTime)) {
            pendingExits_.erase(pendingExits_.begin(),
                                pendingExits_.begin() + static_cast<std::ptrdiff_t>(i) + 1);
            return false;
        }
    }
    pendingExits_.clear();

    // 1. transitions
    if (!blending_) {
        // A running blend is not interrupted by other transitions. Triggers set in the meantime
        // stay set and are looked at once it has finished.
        if (const AnimatorTransitionDef* transition = FindTransition()) {
            if (!Begin(*transition)) return false;
        }
    }

    // 2. playback
    const auto advance = [this, dt](Slot& slot) {
        // previous and time bound the stretch covered by this step. The event search below uses
        // it, and so does the exit time test at the start of the next step.
        slot.previous = slot.time;
        slot.time +=
            static_cast<double>(dt) * controller_->States()[static_cast<std::size_t>(slot.state)].speed;
    };
    advance(current_);
    if (blending_) {
        advance(next_);
        // The blend runs on unscaled time, whatever the speeds of the two states.
        blendElapsed_ += dt;
    }

    // 3. hooks
    if (!RunHooks(current_)) return false;
    if (blending_ && !RunHooks(next_)) return false;

    // 4. events, gathered first so that a callback cannot disturb the walk over the clips
    events_.clear();
    const auto collect = [this](Slot& slot) {
        const AnimatorStateDef& state = controller_->States()[static_cast<std::size_t>(slot.state)];
        if (const AnimationClip* clip = controller_->ClipOf(slot.state)) {
            // fresh makes the first step include its starting point, so an event at time 0 fires
            // once on entry and is not repeated by the next step.
            clip->CollectEvents(slot.previous, slot.time, slot.fresh, state.loop, events_);
        }
        slot.fresh = false;
    };
    collect(current_);
    if (blending_) collect(next_);
    for (std::size_t i = 0; i < events_.size(); ++i) {
        // The pointers lead into clips owned by the controller, and SetController refuses to
        // replace that during a step.
        FireEvent(*events_[i]);
        // Events left after an interruption are dropped with the rest of the step.
        if (!StillRunning()) return false;
    }

    // 5. a finished blend hands over
    if (blending_ && blendElapsed_ >= blendDuration_) {
        // The incoming slot moves over with its time, so the state plays on from where the blend
        // brought it. The swap comes before the exit hooks so that they see the new state as
        // current, and a Play from one of them does not queue the old state's exit again.
        const Slot leaving = current_;
        current_ = next_;
        next_ = {};
        blending_ = false;
        if (leaving.entered && !ExitHooks(leaving.state, Normalized(leaving))) return false;
    }
    return true;
}

const AnimatorTransitionDef* Animator::FindTransition() const {
    const auto& transitions = controller_->Transitions();
    for (int index : controller_->AnyStateTransitions()) {
        const AnimatorTransitionDef& transition = transitions[static_cast<std::size_t>(index)];
        // Without this, a condition that stays true would restart its target state step after
        // step.
        if (transition.to == current_.state && !transition.canReenter) continue;
        if (Holds(transition)) return &transition;
    }
    for (int index : controller_->States()[static_cast<std::size_t>(current_.state)].transitions) {
        const AnimatorTransitionDef& transition = transitions[static_cast<std::size_t>(index)];
        if (Holds(transition)) return &transition;
    }
    return nullptr;
}

// Runs before this step's time is added, so it judges the position the last step reached. The exit
// time and every condition must hold together.
bool Animator::Holds(const AnimatorTransitionDef& transition) const {
    if (transition.exitTime) {
        const double length = controller_->LengthOf(current_.state);
        const double now = current_.time / length;
        const double exit = *transition.exitTime;
        if (now < exit) return false;
        if (controller_->States()[static_cast<std::size_t>(current_.state)].loop) {
            // Once per pass: only in the step that carried the time over exit + k.
            const double crossed = exit + std::floor(now - exit);
            // With exit 0.95, a move from 1.9 to 2.1 gives crossed = 0.95 + 1 = 1.95, which lies
            // in the step and passes. The next move from 2.1 to 2.3 gives 1.95 again and is
            // refused. Conditions on a looping state must therefore hold in that very step, while
            // a state that does not loop keeps qualifying once it is past its exit time.
            if (crossed <= current_.previous / length) return false;
        }
    }
    for (const AnimatorConditionDef& condition : transition.conditions) {
        const float value = values_[static_cast<std::size_t>(condition.parameter)];
        bool holds = false;
        switch (condition.test) {
            case AnimatorConditionDef::Test::Greater:
                holds = value > condition.threshold;
                break;
            case AnimatorConditionDef::Test::Less:
                holds = value < condition.threshold;
                break;
            // Bools and triggers are stored as 1 or 0, so one test serves both.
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

// Clears only the triggers this transition tested; others stay set for later ones. Returns false
// when an exit hook ended the step.
bool Animator::Begin(const AnimatorTransitionDef& transition) {
    for (const AnimatorConditionDef& condition : transition.conditions) {
        if (condition.test == AnimatorConditionDef::Test::TriggerSet) {
            values_[static_cast<std::size_t>(condition.parameter)] = 0.0f;
        }
    }
    Slot entering;
    entering.state = transition.to;
    // Into the playing state itself there is nothing to blend from: it restarts.
    if (transition.blend <= 0.0f || transition.to == current_.state) {
        // As in the hand-over after a blend, current_ is replaced before the exit hooks run. The
        // new slot is not entered yet, so a Play from one of them queues no exit for it.
        const Slot leaving = current_;
        current_ = entering;
        return !leaving.entered || ExitHooks(leaving.state, Normalized(leaving));
    }
    next_ = entering;
    blending_ = true;
    // The outgoing state keeps playing in current_ until the blend is over, and its exit hooks
    // wait until then.
    blendElapsed_ = 0.0;
    blendDuration_ = transition.blend;
    return true;
}

bool Animator::RunHooks(Slot& slot) {
    auto& hooks = hooks_[static_cast<std::size_t>(slot.state)];
    const float normalized = Normalized(slot);
    if (!slot.entered) {
        // Set before the loop, so that an enter hook calling Play still gets its state's exit
        // queued.
        slot.entered = true;
        for (auto& hook : hooks) {
            hook->OnStateEnter(*this, normalized);
            if (!StillRunning()) return false;
        }
    }
    // The update follows the enter hooks in the same step, with the same normalized time.
    for (auto& hook : hooks) {
        hook->OnStateUpdate(*this, normalized);
        if (!StillRunning()) return false;
    }
    return true;
}

// When a hook interrupts the step, the hooks after it in the list are not told of this exit.
bool Animator::ExitHooks(int state, float normalizedTime) {
    for (auto& hook : hooks_[static_cast<std::size_t>(state)]) {
        hook->OnStateExit(*this, normalizedTime);
        if (!StillRunning()) return false;
    }
    return true;
}

void Animator::FireEvent(const AnimationEvent& event) {
    // Listed first: an operation may add or destroy behaviours.
    for (Behaviour* behaviour : Owner().GetComponents<Behaviour>()) {
        // The alive check is needed because an earlier operation in this loop may have destroyed a
        // behaviour further down the list. Behaviours without the operation are passed over, and
        // an event nobody handles is no error.
        if (behaviour->IsAlive() && behaviour->HasOperation(event.operation)) {
            behaviour->CallOperation(event.operation, event.argument);
        }
    }
}

// Samples the current state, and during a blend the next one too, then hands both to the binding.
void Animator::WritePose() {
    if (!controller_ || !binding_->IsBound() || current_.state < 0) return;
    const auto& states = controller_->States();
    const auto sample = [&](const Slot& slot) {
        const AnimationClip* clip = controller_->ClipOf(slot.state);
        return clip == nullptr
                   ? 0.0f
                   : clip->SampleTime(slot.time, states[static_cast<std::size_t>(slot.state)].loop);
    };
    const int a = states[static_cast<std::size_t>(current_.state)].clip;
    if (blending_) {
        // The share of the blend that is done: 0.05 of 0.2 seconds gives 0.25. A finished blend
        // has already been handed over when Step gets here.
        const float weight = blendDuration_ > 0.0 ? static_cast<float>(blendElapsed_ / blendDuration_) : 1.0f;
        binding_->Apply(a, sample(current_), states[static_cast<std::size_t>(next_.state)].clip,
                        sample(next_), weight);
    } else {
        // The -1 stands for no second clip, as it does for a state without one.
        binding_->Apply(a, sample(current_), -1, 0.0f, 0.0f);
    }
}

}  // namespace engine
