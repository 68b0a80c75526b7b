#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "game/enemies/ProjectTile.h"

namespace game {

// An arrow: a projectile whose arrival effect sits at its tip when it was aimed at the hero
// (who may have stepped aside), or where it fell otherwise, and whose arrival ticks on the
// ground.
class ArrowProjectTile : public engine::BehaviourOf<ArrowProjectTile, ProjectTile> {
public:
    engine::Ref<engine::Transform> arrowHeadPoint;  // the tip, inside the arrow's template

    void PlayHitEffect() override;
    void PlayHitSFX() override;

    static void DeclareFields(engine::FieldBuilder<ArrowProjectTile>& fields);
};

}  // namespace game
