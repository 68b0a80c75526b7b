#pragma once

#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"
#include "engine/core/TemplateStore.h"
#include "engine/core/Transform.h"

namespace engine {
class SceneObject;
template <class C>
class FieldBuilder;
}  // namespace engine

namespace game {

// The far attack of an archer or a missile thrower: the far-attack clip's release event calls
// Shoot, which makes a projectile at shootPoint, aims it along the shooter's forward with a ray
// of attackRange against castLayer (a hit there is the hero) and sets it flying. Lives on the
// enemy's root beside EnemyAI. Distances in metres, times in seconds.
class TriggerProjectTile : public engine::BehaviourOf<TriggerProjectTile> {
public:
    engine::TemplateRef projecTile;             // its root carries a ProjectTile (or an arrow)
    engine::Ref<engine::Transform> shootPoint;  // where a projectile appears
    float lifeTime = 1.0f;                      // flight time of the shooter's own flight
    float attackRange = 6.5f;                   // aiming ray; a miss lands this far ahead
    float highDelta = 2.5f;                     // arc height of the shooter's own flight
    engine::TemplateRef hitEffect;              // left at the end of the shooter's own flight
    std::uint32_t castLayer = 0;                // layer mask of the aiming ray

    // For the far-attack clip's release event.
    void Shoot();
    // A flight the shooter runs for a projectile of its own, to attackRange straight ahead;
    // nothing in the game starts it today.
    engine::Sequence lerpyLoop(engine::Ref<engine::SceneObject> projectileInstance);

    static void DeclareOperations(engine::OperationList::Builder<TriggerProjectTile>& ops);
    static void DeclareFields(engine::FieldBuilder<TriggerProjectTile>& fields);

private:
    // The landing point of a shot that hits nothing, at the height of the shooter's feet.
    engine::Vec3 FallbackPoint() const;
};

}  // namespace game
