/*
 * Binds the content type name "PieceProperties" to its C++ class in the shared component registry.
 */
#include "game/data/DataComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "game/data/PieceProperties.h"

namespace game {

void RegisterDataComponents() {
    engine::ComponentRegistry::Instance().Register<PieceProperties>("PieceProperties");
}

}  // namespace game
