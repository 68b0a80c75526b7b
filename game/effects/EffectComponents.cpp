/*
 * Binds the names used in effect content to their component classes in the engine's shared
 * registry.
 */
#include "game/effects/EffectComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "game/effects/EffectLightsFade.h"
#include "game/effects/LightingMove.h"
#include "game/effects/LineRenderContrl.h"
#include "game/effects/humanMissileTail.h"

namespace game {

void RegisterEffectComponents() {
    auto& registry = engine::ComponentRegistry::Instance();
    registry.Register<LightingMove>("LightingMove");
    registry.Register<humanMissileTail>("humanMissileTail");
    registry.Register<LineRenderContrl>("LineRenderContrl");
    registry.Register<EffectLightsFade>("EffectLightsFade");
    // Declared beside EffectLightsFade in the same header, so it has no include of its own.
    registry.Register<FlashDimmer>("FlashDimmer");
}

}  // namespace game
