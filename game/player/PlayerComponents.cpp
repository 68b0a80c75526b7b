/*
 * Ties the hero's behaviour and throw hook to their names in the registries; it must run before
 * anything is looked up by those names.
 */
#include "game/player/PlayerComponents.h"

#include "engine/anim/StateHookRegistry.h"
#include "engine/core/ComponentRegistry.h"
#include "game/player/PlayerController.h"
#include "game/player/ThrowingActionSMB.h"

namespace game {

void RegisterPlayerComponents() {
    engine::ComponentRegistry::Instance().Register<PlayerController>("PlayerController");
    engine::StateHookRegistry::Instance().Register<ThrowingActionSMB>("ThrowingActionSMB");
}

}  // namespace game
