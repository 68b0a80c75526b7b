#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Sequence.h"
#include "engine/core/TemplateStore.h"
#include "engine/math/Vector.h"

namespace engine {
template <class C>
class FieldBuilder;
}

namespace game {

// A projectile on its own arc (see ProjectileArc) from where it stands to target, lifeTime
// seconds long. Touching anything of the hero's ("Player" in the tag, his weapons too) it
// leaves hitEffect at the touching point and is gone at once; arriving, it plays its sound and
// its arrival effect and is gone 0.15 s later. It hurts nobody itself: the hero's hit test
// counts its tag ("Arrow" or "Missile"). Created from its template for every shot, never reused.
class ProjectTile : public engine::BehaviourOf<ProjectTile> {
public:
    float lifeTime = 0.75f;         // s from the start point to the target
    float highDelta = 4.5f;         // m; the apex lies a quarter of it above the straight line
    engine::TemplateRef hitEffect;  // or none: nothing shows
    engine::Vec3 target{0.0f};      // where the flight ends
    bool raycastHitPlayer = false;  // the shot was aimed at the hero

    // Sets the aim and starts the flight.
    void Flying(const engine::Vec3& _taget, bool raycastHit);
    // The flight; ends with the projectile.
    engine::Sequence lerpyLoop();

    // Arrival, sound first: the base projectile's effect lives as long as its particles, and
    // it has no sound of its own.
    virtual void PlayHitEffect();
    virtual void PlayHitSFX() {}

    static void DeclareFields(engine::FieldBuilder<ProjectTile>& fields);
    // Shared with the arrow, whose table must list the same names.
    template <class C>
    static void DeclareProjectileFields(engine::FieldBuilder<C>& fields);

protected:
    void OnTriggerContact(engine::Collider& other) override;
};

}  // namespace game
