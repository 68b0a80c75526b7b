#pragma once

namespace engine {

// One test of a transition: a float above or below a threshold, a bool true or false, or a
// trigger set.
struct AnimatorConditionDef {
    enum class Test { Greater, Less, IsTrue, IsFalse, TriggerSet };
    int parameter = 0;  // index into the controller's parameters
    Test test = Test::TriggerSet;
    float threshold = 0.0f;  // Greater / Less only
};

}  // namespace engine
