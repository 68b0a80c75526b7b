/*
 * Overrides a projectile's arrival effect and sound for arrows, and adds the tip reference to the
 * shared projectile fields.
 */
#include "game/enemies/ArrowProjectTile.h"

#include "engine/core/Fields.h"
#include "game/battle/GameControl.h"
#include "game/enemies/HitEffect.h"

namespace game {

void ArrowProjectTile::DeclareFields(engine::FieldBuilder<ArrowProjectTile>& f) {
    DeclareProjectileFields(f);
    f.Add("arrowHeadPoint", &ArrowProjectTile::arrowHeadPoint);
}

void ArrowProjectTile::PlayHitEffect() {
    const engine::Transform* tip = arrowHeadPoint.Get();
    // Without a live tip the effect falls back to target, even when raycastHitPlayer is set.
    const engine::Vec3 at = raycastHitPlayer && tip != nullptr ? tip->Position() : target;
    SpawnHitEffect(GetWorld(), hitEffect, at);
}

void ArrowProjectTile::PlayHitSFX() {
    if (GameControl* control = GameControl::Instance()) control->PlayArrowHitGroundSFX(0.1f);
}

}  // namespace game
