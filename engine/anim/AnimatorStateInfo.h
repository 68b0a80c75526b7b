#pragma once

#include <string_view>

namespace engine {

// What an animator reports about one of its active states. The names point into the shared
// controller and stay valid while the animator keeps that controller.
struct AnimatorStateInfo {
    std::string_view name;  // empty when there is no such state (no controller, no blend)
    std::string_view tag;
    float normalizedTime = 0.0f;  // time in the state / clip length; above 1 once a loop repeats
    float length = 0.0f;          // seconds of one pass of the clip (1 for a state without a clip)
    bool loop = false;

    bool IsValid() const { return !name.empty(); }
    bool IsName(std::string_view stateName) const { return IsValid() && name == stateName; }
    // Exact, case-sensitive: "Skill" and "SKill" are different tags.
    bool IsTag(std::string_view stateTag) const { return IsValid() && tag == stateTag; }
};

}  // namespace engine
