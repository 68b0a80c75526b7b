/*
 * Watches the playback time of an animation state and makes the hero release the hammer once.
 * Entry finds the hero and rearms the hook; updates then wait for timePoint.
 */
#include "game/player/ThrowingActionSMB.h"

#include "engine/anim/Animator.h"
#include "engine/anim/StateHookFieldBuilder.h"
#include "game/player/PlayerController.h"

namespace game {

void ThrowingActionSMB::DeclareFields(engine::StateHookFieldBuilder<ThrowingActionSMB>& f) {
    f.Add("timePoint", &ThrowingActionSMB::timePoint);
}

void ThrowingActionSMB::OnStateEnter(engine::Animator& animator, float) {
    PlayerController* hero = animator.Owner().GetComponent<PlayerController>();
    playerController =
        hero != nullptr ? engine::Ref<PlayerController>(*hero) : engine::Ref<PlayerController>();
    // With no hero the pass counts as done already, so updates return at once.
    actionDone = hero == nullptr;
}

void ThrowingActionSMB::OnStateUpdate(engine::Animator&, float normalizedTime) {
    if (actionDone || normalizedTime < timePoint) return;
    actionDone = true;
    if (PlayerController* hero = playerController.Get()) hero->SpinHammer();
}

}  // namespace game
