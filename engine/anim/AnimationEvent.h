#pragma once

#include <optional>
#include <string>

namespace engine {

// At `time` seconds into its clip, calls the operation on every behaviour of the animated
// object that has it, with the optional int (1 usually means "on").
struct AnimationEvent {
    float time = 0.0f;
    std::string operation;
    std::optional<int> argument;
};

}  // namespace engine
