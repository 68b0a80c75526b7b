#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/StateHook.h"

namespace engine {

// One state of an animation controller. A state without a clip lasts 1 s for its normalized
// time and holds the rest pose.
struct AnimatorStateDef {
    std::string name;
    std::string tag;  // the word the game asks for ("StandAttack"); compared exactly, case included
    int clip = -1;    // index into the controller's clips, -1 for none
    float speed = 1;  // playback rate, >= 0
    bool loop = false;
    // Configured hooks; every animator plays its own copies (one per hook of each state).
    std::vector<std::unique_ptr<StateHook>> hooks;
    std::vector<int> transitions;  // indices of the transitions leaving this state, in file order
};

}  // namespace engine
