/*
 * Binds the service classes to the names under which content refers to them, so changing a name
 * here breaks content that uses it.
 */
#include "game/services/ServiceComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "game/services/CrossScene.h"
#include "game/services/Pooler.h"

namespace game {

void RegisterServiceComponents() {
    auto& registry = engine::ComponentRegistry::Instance();
    registry.Register<CrossScene>("CrossScene");
    registry.Register<Pooler>("Pooler");
}

}  // namespace game
