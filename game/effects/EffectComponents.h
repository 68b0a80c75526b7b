#pragma once

namespace game {

// Registers the small effect behaviours the effect templates name: LightingMove,
// humanMissileTail, LineRenderContrl and EffectLightsFade. Call before loading templates.
void RegisterEffectComponents();

}  // namespace game
