#pragma once

#include <string>

namespace engine {

enum class AnimatorParameterType {
    Float,
    Bool,
    Trigger,  // set by SetTrigger, stays set until a transition that tests it fires (or ResetTrigger)
};

// One parameter of an animation controller and the value an animator starts with.
struct AnimatorParameterDef {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Float;
    float defaultValue = 0.0f;  // bools and triggers: 0 or 1
};

}  // namespace engine
