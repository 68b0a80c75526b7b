#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace engine {
class Collider;
class ParticleSystem;
template <class C>
class FieldBuilder;
}  // namespace engine

namespace game {

class PlayerController;

// The tutorial's training dummy: every blow of the hero's weapons (a collider whose tag holds
// "PlayerWeapon" or "HitGroundWeapon" touching its own) sparks its hitEffect and rocks it on its
// pivot, at most one per hitPause so that the hammer head and the swing sphere of one swing act
// once. It counts in `hits` only the swings of the held attack (a "PlayerWeapon" blow while the
// hero tagged "Player" holds its hammer), which is what the tutorial asks of it. It never falls
// and never strikes back. Content type "GuideTarget".
class GuideTarget : public engine::BehaviourOf<GuideTarget> {
public:
    engine::Ref<engine::Transform> pivot;           // rocks about its x axis; optional
    engine::Ref<engine::ParticleSystem> hitEffect;  // optional
    float hitPause = 0.3f;                          // s of game time
    float rockAngle = 12.0f;                        // degrees, the first swing of a rock
    float rockTime = 0.6f;                          // s, until it stands still again
    int hits = 0;                                   // swings counted so far; runtime only

    static void DeclareFields(engine::FieldBuilder<GuideTarget>& fields);

protected:
    void Start() override;
    void OnTriggerContact(engine::Collider& other) override;
    void Update() override;

private:
    engine::Ref<PlayerController> hero_;  // found at start
    double lastHit_ = -1e9;               // game time of the last blow
    bool rocking_ = false;
};

}  // namespace game
