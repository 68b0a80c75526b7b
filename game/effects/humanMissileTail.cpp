/*
 * Slides a trail's texture along x, writing an absolute offset each frame.
 */
#include "game/effects/humanMissileTail.h"

#include "engine/core/Fields.h"
#include "engine/core/World.h"
#include "engine/render/TrailRenderer.h"

namespace game {

void humanMissileTail::DeclareFields(engine::FieldBuilder<humanMissileTail>& f) {
    f.Add("tail", &humanMissileTail::tail).Add("scrollSpeed", &humanMissileTail::scrollSpeed);
}

void humanMissileTail::Update() {
    engine::TrailRenderer* trail = tail.Get();
    if (trail == nullptr) return;
    // At a scrollSpeed of 0.5, 3 s of game time gives an offset of 1.5.
    const auto x = static_cast<float>(GetWorld().GetTime().gameTime * scrollSpeed);
    trail->material.SetTextureOffset({x, 0.0f});
}

}  // namespace game
