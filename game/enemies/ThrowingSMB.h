#pragma once

#include "engine/anim/StateHook.h"
#include "engine/core/Ref.h"

namespace engine {
template <class T>
class StateHookFieldBuilder;
}

namespace game {

class ThrowingAction;

// On the throw state of a thrower's controller: throws once per pass through the state, when
// its normalized time reaches timePoint. A state left earlier throws nothing; entering it again
// re-arms the hook. A character without a ThrowingAction never throws.
class ThrowingSMB : public engine::StateHookOf<ThrowingSMB> {
public:
    engine::Ref<ThrowingAction> throwingAction;  // found on entering the state
    float timePoint = 0.9f;                      // normalized time of the release, 1 is one play of the clip
    bool actionDone = false;                     // this pass threw, or cannot

    void OnStateEnter(engine::Animator& animator, float normalizedTime) override;
    void OnStateUpdate(engine::Animator& animator, float normalizedTime) override;

    static void DeclareFields(engine::StateHookFieldBuilder<ThrowingSMB>& fields);
};

}  // namespace game
