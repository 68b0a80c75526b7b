#pragma once

#include <optional>
#include <vector>

#include "engine/anim/AnimatorConditionDef.h"

namespace engine {

// A way from one state (or from any state) to another. It fires when every condition holds
// and, with an exit time, the source state has reached it: a non-looping state once its
// normalized time is at or past exitTime, a looping state each time its normalized time
// passes exitTime + k for a whole k >= 0. Firing consumes the triggers it tests.
struct AnimatorTransitionDef {
    static constexpr int kAnyState = -1;
    int from = kAnyState;  // state index, or kAnyState
    int to = 0;
    std::vector<AnimatorConditionDef> conditions;
    std::optional<float> exitTime;  // normalized time of the source state, >= 0
    float blend = 0.0f;             // seconds over which the pose moves to the new state; 0: at once
    bool canReenter = false;        // from any state only: may fire while `to` is already current
};

}  // namespace engine
