/*
 * Turns progress through an animation state into a single SpinWeapon call, with actionDone as the
 * latch between entering and updating.
 */
#include "game/enemies/ThrowingSMB.h"

#include "engine/anim/Animator.h"
#include "engine/anim/StateHookFieldBuilder.h"
#include "game/enemies/ThrowingAction.h"

namespace game {

void ThrowingSMB::DeclareFields(engine::StateHookFieldBuilder<ThrowingSMB>& f) {
    f.Add("timePoint", &ThrowingSMB::timePoint);
}

void ThrowingSMB::OnStateEnter(engine::Animator& animator, float /*normalizedTime*/) {
    throwingAction = animator.Owner().GetComponent<ThrowingAction>();
    actionDone = !throwingAction;
}

void ThrowingSMB::OnStateUpdate(engine::Animator& /*animator*/, float normalizedTime) {
    if (actionDone || normalizedTime < timePoint) return;
    // With timePoint 0.9, an update at 0.88 waits, one at 0.91 throws, and later ones return
    // early.
    actionDone = true;
    if (ThrowingAction* thrower = throwingAction.Get()) thrower->SpinWeapon();
}

}  // namespace game
