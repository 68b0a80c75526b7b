#pragma once

#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimatorParameterDef.h"
#include "engine/anim/AnimatorStateDef.h"
#include "engine/anim/AnimatorTransitionDef.h"

namespace engine {

// The definition of a state machine: parameters, states with their clips and hooks, and
// transitions. Loaded once and shared, unchanged, by every Animator that uses it; each
// animator keeps its own parameter values, current state and hook instances.
//
// File format:
//   {"parameters": [{"name": "Move", "type": "float", "default": 0},
//                   {"name": "Grounded", "type": "bool"}, {"name": "Attack1", "type": "trigger"}],
//    "defaultState": "Idle",                    (optional; the first state otherwise)
//    "states": [{"name": "Idle", "tag": "", "clip": "Idle.clip.json", "speed": 1, "loop": true,
//                "hooks": ["SomeHook", {"type": "ThrowingSMB", "timePoint": 0.9}]}],
//    "transitions": [{"from": "Idle", "to": "Run", "conditions": [{"parameter": "Move", "greater": 0.1}],
//    "blend": 0.1},
//                    {"from": "Attack1", "to": "Idle", "exitTime": 0.95, "blend": 0.15},
//                    {"from": "*", "to": "Damage", "conditions": [{"parameter": "Damage"}], "canReenter":
//                    false}]}
// A condition is {"parameter": float, "greater"|"less": number}, {"parameter": bool, "is": true|false}
// or {"parameter": trigger}. "from": "*" is any state. A "clip" is a clip file path (relative to
// the controller file) or an inline clip object. Transitions are tried in file order, those
// from any state first.
class AnimationController {
public:
    // Finds the clip a state names by path; nullptr when there is none.
    using ClipSource = std::function<std::shared_ptr<const AnimationClip>(const std::string& reference)>;

    // ContentError naming fileName and the JSON path of the first fault. Hooks must be
    // registered (StateHookRegistry) and the component types of property tracks too.
    static std::shared_ptr<AnimationController> FromJson(const nlohmann::json& document,
                                                         const std::string& fileName,
                                                         const ClipSource& clips = {});

    // The file it was read from.
    const std::string& Source() const { return source_; }

    const std::vector<AnimatorParameterDef>& Parameters() const { return parameters_; }
    const std::vector<AnimatorStateDef>& States() const { return states_; }
    const std::vector<AnimatorTransitionDef>& Transitions() const { return transitions_; }
    const std::vector<int>& AnyStateTransitions() const { return anyState_; }
    const std::vector<std::shared_ptr<const AnimationClip>>& Clips() const { return clips_; }
    int DefaultState() const { return defaultState_; }

    // -1 when there is none of that name.
    int FindState(std::string_view name) const;
    int FindParameter(std::string_view name) const;
    // A state's clip, nullptr for a state without one.
    const AnimationClip* ClipOf(int state) const;
    // Length in seconds used for a state's normalized time: its clip's length, 1 without a clip.
    float LengthOf(int state) const;

private:
    std::string source_;
    std::vector<AnimatorParameterDef> parameters_;
    std::vector<AnimatorStateDef> states_;
    std::vector<AnimatorTransitionDef> transitions_;
    std::vector<int> anyState_;
    std::vector<std::shared_ptr<const AnimationClip>> clips_;
    int defaultState_ = 0;
};

}  // namespace engine
