#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector.h"

namespace engine {
class Animator;
class BoxCollider;
template <class C>
class FieldBuilder;
}  // namespace engine

namespace game {

class EnemyAI;

// A charge across the middle distance, for a big enemy that fights up close with its EnemyAI.
// When the hero stands between minRange and maxRange and the enemy may attack, it locks a
// straight lane towards where he stands (cut short by obstacles, drops and the edge of the
// navigation mesh), turns square to it, shows `mark` along it and fires `chargeTrigger`: the
// wind-up clip plays in place, so the player sees where it will run before it runs. The clip's
// event "StartCharge" starts the run: chargeSpeed along the lane on the mesh with `ramCollider`
// on, until the lane's end or until it stands stopShort from the hero; then `endTrigger` (the
// recovery, a window to strike back). The ram is not the swung weapon, so no close range spares
// the hero from it: a charge is dodged, not traded. A hit or a death that takes the animator out of the
// states tagged "Attacking" ends the charge where it is.
//
// It shares EnemyAI's attack clock (nextAttackTime, attackRate) and decides nothing while that
// behaviour is switched off, hurt or dead, or while the hero is dead. Lives on the enemy's
// root beside EnemyAI and the Animator. Distances in metres, times in seconds of game time.
class ChargeAction : public engine::BehaviourOf<ChargeAction> {
public:
    std::string chargeTrigger = "Charge";  // the wind-up state's trigger
    std::string endTrigger = "ChargeEnd";  // the recovery's trigger, fired when the run ends
    float minRange = 5.0f;                 // the hero must stand farther than this ...
    float maxRange = 12.0f;                // ... and nearer than this (flat distance)
    float chargeSpeed = 9.0f;              // m/s along the lane
    float overrun = 2.5f;                  // the lane runs this far past where the hero stood
    float stopShort = 2.2f;                // the run stops this near the hero (flat distance)
    float laneRadius = 0.7f;               // obstacles within this of the lane's line end it
    std::uint32_t layerMask = 0;           // what blocks a lane (the obstacles)
    // A flat strip along +z, shown over the lane during the wind-up; or none.
    engine::Ref<engine::Transform> mark;
    // An enemy weapon before the body, on only during the run; or none.
    engine::Ref<engine::BoxCollider> ramCollider;

    // Runtime, for tests and the report.
    bool charging = false;  // from the wind-up to the end of the run
    bool running = false;   // the run itself
    float laneLength = 0.0f;

    // The run starts (an animation event at the end of the wind-up).
    void StartCharge();

    static void DeclareOperations(engine::OperationList::Builder<ChargeAction>& ops);
    static void DeclareFields(engine::FieldBuilder<ChargeAction>& fields);

protected:
    void Start() override;
    void Update() override;

private:
    // Whether the hero stands where a charge may start now.
    bool MayCharge(const EnemyAI& ai, const engine::Vec3& heroAt) const;
    // How far along `direction` from the enemy's feet the enemy may run, up to `most` (m).
    float FreeLength(const engine::Vec3& direction, float most) const;
    void Begin(EnemyAI& ai, const engine::Vec3& direction, float length);
    void Run(const engine::Vec3& heroAt);
    // finished: the run came to its end (the recovery follows); otherwise it was cut short.
    void End(bool finished);
    void ShowMark(bool show);
    double Now() const;

    engine::Ref<EnemyAI> ai_;
    engine::Ref<engine::Animator> anim_;
    engine::Vec3 from_{0.0f};
    engine::Vec3 lane_{0.0f, 0.0f, 1.0f};
    float ran_ = 0.0f;
    double retryAt_ = 0.0;   // a lane found blocked is looked for again from then on
    double giveUpAt_ = 0.0;  // a run that somehow never ends ends then
};

}  // namespace game
