/*
 * Builds a controller from parsed JSON and answers lookups on it by name or index. Parameters are
 * read first, then states, then transitions, because each later section turns names into positions
 * in the vectors the earlier ones filled. Those positions are what an Animator uses at run time,
 * so entries must keep their order once loaded. A fault ends the load with an error, and no
 * half-read controller reaches the caller.
 */
#include "engine/anim/AnimationController.h"

#include <map>

#include "engine/anim/AnimJsonReader.h"
#include "engine/anim/StateHookRegistry.h"

namespace engine {

namespace {

// Every type shares one float default: a float keeps its number and a bool becomes 1 or 0, which
// is the form Animator copies into its value list. A trigger leaves defaultValue as the struct
// initialised it.
AnimatorParameterDef ReadParameter(const AnimJsonReader& entry) {
    entry.AllowOnly({"name", "type", "default"});
    AnimatorParameterDef parameter;
    parameter.name = entry.RequiredString("name");
    if (parameter.name.empty()) entry.Fail("name", "a parameter needs a name");
    const std::string type = entry.RequiredString("type");
    if (type == "float") {
        parameter.type = AnimatorParameterType::Float;
        parameter.defaultValue = entry.Float("default", 0.0f);
    } else if (type == "bool") {
        parameter.type = AnimatorParameterType::Bool;
        parameter.defaultValue = entry.Bool("default", false) ? 1.0f : 0.0f;
    } else if (type == "trigger") {
        parameter.type = AnimatorParameterType::Trigger;
        // Even a default of false is refused here, since the mere presence of the key is the
        // error.
        if (entry.Has("default")) entry.Fail("default", "a trigger starts cleared");
    } else {
        entry.Fail("type", "expected \"float\", \"bool\" or \"trigger\"");
    }
    return parameter;
}

// Accepts a bare name or an object with a "type". Both start from a hook made with its own
// defaults, and the object form then overwrites the fields it lists. The result serves as a
// prototype: each Animator clones it in BuildRuntime and runs the clone.
std::unique_ptr<StateHook> ReadHook(const Json& value, LoadContext& context, const std::string& path) {
    std::string name;
    if (value.is_string()) {
        name = value.get<std::string>();
    } else if (value.is_object() && value.contains("type") && value["type"].is_string()) {
        name = value["type"].get<std::string>();
    } else {
        context.Fail(path, "expected a hook name or {\"type\": name, fields...}");
    }
    const StateHookType* type = StateHookRegistry::Instance().Find(name);
    // Has to come before type->make(), which needs a registered type.
    if (type == nullptr) context.Fail(path, "no state hook named \"" + name + "\"");
    std::unique_ptr<StateHook> hook = type->make();
    if (value.is_object()) {
        for (const auto& [key, fieldValue] : value.items()) {
            // "type" chose the hook above and is not one of its fields, so it must not reach
            // FindField, where it would be looked up as a field.
            if (key == "type") continue;
            const StateHookType::Field* field = type->FindField(key);
            if (field == nullptr) context.Fail(path + "/" + key, name + " has no field \"" + key + "\"");
            field->load(*hook, fieldValue, context, path + "/" + key);
        }
    }
    return hook;
}

// Stores the parameter's index instead of its name, so testing a condition at run time needs no
// lookup. The parameter's declared type decides which test keys are allowed, so all parameters
// must already be read.
AnimatorConditionDef ReadCondition(const AnimJsonReader& entry, const AnimationController& controller,
                                   const std::vector<AnimatorParameterDef>& parameters) {
    entry.AllowOnly({"parameter", "greater", "less", "is"});
    AnimatorConditionDef condition;
    const std::string name = entry.RequiredString("parameter");
    condition.parameter = controller.FindParameter(name);
    if (condition.parameter < 0) entry.Fail("parameter", "no parameter named \"" + name + "\"");
    const AnimatorParameterType type = parameters[static_cast<std::size_t>(condition.parameter)].type;
    // Counting the keys catches contradictory entries. {"greater": 1, "less": 5} gives 2 and is
    // refused for a float; a range is written as two conditions on the same parameter, since all
    // conditions of a transition must hold.
    const int tests = int(entry.Has("greater")) + int(entry.Has("less")) + int(entry.Has("is"));
    switch (type) {
        case AnimatorParameterType::Float:
            if (tests != 1 || entry.Has("is"))
                entry.FailHere("a float condition needs one of \"greater\" or \"less\"");
            condition.test =
                entry.Has("greater") ? AnimatorConditionDef::Test::Greater : AnimatorConditionDef::Test::Less;
            condition.threshold = entry.Float(entry.Has("greater") ? "greater" : "less", 0.0f);
            break;
        case AnimatorParameterType::Bool:
            if (tests != 1 || !entry.Has("is"))
                entry.FailHere("a bool condition needs \"is\": true or false");
            // The bool is folded into the choice of test, so threshold plays no part in a bool
            // condition.
            condition.test = entry.Bool("is", true) ? AnimatorConditionDef::Test::IsTrue
                                                    : AnimatorConditionDef::Test::IsFalse;
            break;
        case AnimatorParameterType::Trigger:
            // A trigger can only be tested for being set, so there is no way to ask for a cleared
            // one.
            if (tests != 0) entry.FailHere("a trigger condition takes only \"parameter\"");
            condition.test = AnimatorConditionDef::Test::TriggerSet;
            break;
    }
    return condition;
}

}  // namespace

// Exact, case-sensitive match. FromJson refuses duplicate names, so the first match is the only
// one. It also calls this while states are still being added, and then sees just those read so
// far.
int AnimationController::FindState(std::string_view name) const {
    for (std::size_t i = 0; i < states_.size(); ++i) {
        if (states_[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

// The index is also the parameter's place in each Animator's value list, which is filled in the
// same order.
int AnimationController::FindParameter(std::string_view name) const {
    for (std::size_t i = 0; i < parameters_.size(); ++i) {
        if (parameters_[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

// at() throws std::out_of_range for a bad state. That includes -1, which becomes a huge unsigned
// number in the cast. A negative clip index means the state has no clip.
const AnimationClip* AnimationController::ClipOf(int state) const {
    const int clip = states_.at(static_cast<std::size_t>(state)).clip;
    return clip < 0 ? nullptr : clips_[static_cast<std::size_t>(clip)].get();
}

// The result is above 0 in every case, which lets Animator divide by it freely. A clip whose
// length comes out as 0 is treated like a missing one and counts as 1 second.
float AnimationController::LengthOf(int state) const {
    const AnimationClip* clip = ClipOf(state);
    const float length = clip == nullptr ? 0.0f : clip->Length();
    return length > 0.0f ? length : 1.0f;
}

std::shared_ptr<AnimationController> AnimationController::FromJson(const Json& document,
                                                                   const std::string& fileName,
                                                                   const ClipSource& clips) {
    LoadContext context(fileName);
    AnimJsonReader top(document, context, "");
    top.AllowOnly({"parameters", "defaultState", "states", "transitions"});
    auto controller = std::make_shared<AnimationController>();
    controller->source_ = fileName;

    const Json& parameters = top.Array("parameters");
    for (std::size_t i = 0; i < parameters.size(); ++i) {
        AnimJsonReader entry(parameters[i], context, "/parameters/" + std::to_string(i));
        AnimatorParameterDef parameter = ReadParameter(entry);
        // The search covers the entries before this one, so the error points at the second of two
        // equal names.
        if (controller->FindParameter(parameter.name) >= 0) {
            entry.Fail("name", "a second parameter named \"" + parameter.name + "\"");
        }
        controller->parameters_.push_back(std::move(parameter));
    }

    const Json& states = top.Array("states");
    if (states.empty()) top.Fail("states", "a controller needs at least one state");
    // States that name the same clip path share one entry in clips_. If Idle and Walk both name
    // "Move.clip.json" and it was stored at 0, both get clip 0 and the source is asked once. The
    // key is the text as written, so two spellings of one path get two entries.
    std::map<std::string, int, std::less<>> clipByReference;
    for (std::size_t i = 0; i < states.size(); ++i) {
        const std::string at = "/states/" + std::to_string(i);
        AnimJsonReader entry(states[i], context, at);
        entry.AllowOnly({"name", "tag", "clip", "speed", "loop", "hooks"});
        AnimatorStateDef state;
        state.name = entry.RequiredString("name");
        // "*" is reserved because a transition's "from" uses it for any state.
        if (state.name.empty() || state.name == "*")
            entry.Fail("name", "a state needs a name other than \"*\"");
        if (controller->FindState(state.name) >= 0)
            entry.Fail("name", "a second state named \"" + state.name + "\"");
        state.tag = entry.String("tag", "");
        state.speed = entry.Float("speed", 1.0f);
        // Speed 0 is allowed and freezes the state's time. A negative speed would run time
        // backwards, while event collection and exit times work on a time that rises.
        if (state.speed < 0.0f) entry.Fail("speed", "a state's speed is 0 or more");
        state.loop = entry.Bool("loop", false);
        // A missing or null "clip" leaves the state without one; its normalized time then counts
        // in seconds, through LengthOf.
        if (const Json* clip = entry.Find("clip")) {
            if (clip->is_object()) {
                auto inlineClip = AnimationClip::FromJson(*clip, fileName, entry.PathOf("clip"));
                // Without this the clip would take its default name from the controller file, and
                // all unnamed inline clips of a controller would be called the same.
                if (!clip->contains("name")) inlineClip->SetName(state.name);
                // The size before the push is the index the clip is about to get. Inline clips are
                // not entered in clipByReference, so no other state can share them.
                state.clip = static_cast<int>(controller->clips_.size());
                controller->clips_.push_back(std::move(inlineClip));
            } else if (clip->is_string()) {
                const std::string reference = clip->get<std::string>();
                if (auto known = clipByReference.find(reference); known != clipByReference.end()) {
                    state.clip = known->second;
                } else {
                    // An empty ClipSource finds nothing, so a controller that names clip files
                    // loads only when a source is passed in.
                    std::shared_ptr<const AnimationClip> found = clips ? clips(reference) : nullptr;
                    if (found == nullptr) entry.Fail("clip", "no clip \"" + reference + "\"");
                    state.clip = static_cast<int>(controller->clips_.size());
                    clipByReference.emplace(reference, state.clip);
                    controller->clips_.push_back(std::move(found));
                }
            } else if (!clip->is_null()) {
                entry.Fail("clip", "expected the path of a clip file or a clip object");
            }
        }
        const Json& hooks = entry.Array("hooks");
        for (std::size_t h = 0; h < hooks.size(); ++h) {
            // List order is kept, and it is the order in which Animator calls the hooks.
            state.hooks.push_back(
                ReadHook(hooks[h], context, entry.PathOf("hooks") + "/" + std::to_string(h)));
        }
        controller->states_.push_back(std::move(state));
    }

    // Without this key defaultState_ stays 0, the first state, which exists because an empty list
    // was refused above.
    if (top.Has("defaultState")) {
        const std::string name = top.String("defaultState", "");
        controller->defaultState_ = controller->FindState(name);
        if (controller->defaultState_ < 0) top.Fail("defaultState", "no state named \"" + name + "\"");
    }

    // Read after all the states, so a transition may lead to a state that stands later in the
    // file.
    const Json& transitions = top.Array("transitions");
    for (std::size_t i = 0; i < transitions.size(); ++i) {
        AnimJsonReader entry(transitions[i], context, "/transitions/" + std::to_string(i));
        entry.AllowOnly({"from", "to", "conditions", "exitTime", "blend", "canReenter"});
        AnimatorTransitionDef transition;
        const std::string from = entry.RequiredString("from");
        // For "*" the from field keeps its initial value, which is compared with kAnyState below.
        if (from != "*") {
            transition.from = controller->FindState(from);
            if (transition.from < 0) entry.Fail("from", "no state named \"" + from + "\"");
        }
        const std::string to = entry.RequiredString("to");
        transition.to = controller->FindState(to);
        if (transition.to < 0) entry.Fail("to", "no state named \"" + to + "\"");
        const Json& conditions = entry.Array("conditions");
        for (std::size_t c = 0; c < conditions.size(); ++c) {
            AnimJsonReader condition(conditions[c], context,
                                     entry.PathOf("conditions") + "/" + std::to_string(c));
            transition.conditions.push_back(ReadCondition(condition, *controller, controller->parameters_));
        }
        if (entry.Has("exitTime")) {
            const float exitTime = entry.Float("exitTime", 0.0f);
            if (exitTime < 0.0f) entry.Fail("exitTime", "an exit time is 0 or more");
            // Measured in lengths of the state, not seconds: 0.95 on a clip of 0.8 seconds is
            // reached at 0.76 seconds. A value above 1 waits for later passes of a loop or for
            // time past the end.
            transition.exitTime = exitTime;
        }
        // With neither, Animator::Holds would find nothing to refuse and the transition would be
        // taken at the first chance.
        if (transition.conditions.empty() && !transition.exitTime) {
            entry.FailHere("a transition needs conditions or an exit time");
        }
        transition.blend = entry.Float("blend", 0.0f);
        if (transition.blend < 0.0f) entry.Fail("blend", "a blend lasts 0 seconds or more");
        transition.canReenter = entry.Bool("canReenter", false);
        // Only the search through the any-state list looks at canReenter. The key is refused
        // elsewhere even when false; a transition that names its own state as both ends needs no
        // flag.
        if (entry.Has("canReenter") && transition.from != AnimatorTransitionDef::kAnyState) {
            entry.Fail("canReenter", "only a transition from any state (\"*\") has canReenter");
        }
        // The transition itself goes into transitions_, and its index into either the any-state
        // list or the list of its source state. Both lists grow in file order, and that order is
        // the priority, because the first transition that holds wins.
        const int index = static_cast<int>(controller->transitions_.size());
        if (transition.from == AnimatorTransitionDef::kAnyState) {
            controller->anyState_.push_back(index);
        } else {
            controller->states_[static_cast<std::size_t>(transition.from)].transitions.push_back(index);
        }
        controller->transitions_.push_back(std::move(transition));
    }
    return controller;
}

}  // namespace engine
