#pragma once

#include "engine/anim/StateHook.h"
#include "engine/core/Ref.h"

namespace engine {
template <class T>
class StateHookFieldBuilder;
}

namespace game {

class PlayerController;

// The hook on the hero's throw state: releases the hammer (SpinHammer) once per entry into
// the state, in the first update at or after timePoint of its first pass.
class ThrowingActionSMB : public engine::StateHookOf<ThrowingActionSMB> {
public:
    engine::Ref<PlayerController> playerController;  // found on entry
    float timePoint = 0.9f;                          // normalized time of the release
    bool actionDone = false;                         // released in this pass; set with no hero

    void OnStateEnter(engine::Animator& animator, float normalizedTime) override;
    void OnStateUpdate(engine::Animator& animator, float normalizedTime) override;

    static void DeclareFields(engine::StateHookFieldBuilder<ThrowingActionSMB>& fields);
};

}  // namespace game
