#include "game/player/PlayerComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "game/player/PlayerController.h"

namespace game {

void RegisterPlayerComponents() {
    engine::ComponentRegistry::Instance().Register<PlayerController>("PlayerController");
}

}  // namespace game
