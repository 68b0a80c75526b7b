/*
 * Ties each navigation component type to its content name in the one shared ComponentRegistry
 * instance.
 */
#include "engine/nav/NavComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavSurface.h"

namespace engine {

void RegisterNavComponents() {
    ComponentRegistry& registry = ComponentRegistry::Instance();
    registry.Register<NavSurface>("NavSurface");
    registry.Register<NavAgent>("NavAgent");
}

}  // namespace engine
