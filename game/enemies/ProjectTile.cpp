/*
 * Carries a projectile along an arc fixed at launch until it arrives or touches the hero. Flying
 * stores the aim before it starts the coroutine, which builds its arc from that aim. Arrival and
 * contact each count in the run's log, may leave an effect and ask the world to destroy the owner.
 */
#include "game/enemies/ProjectTile.h"

#include "engine/core/Fields.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/enemies/ArrowProjectTile.h"
#include "game/enemies/FarAttackLog.h"
#include "game/enemies/HitEffect.h"
#include "game/enemies/ProjectileArc.h"

namespace game {
namespace {

// A projectile that arrived stays this long (s) before it is removed.
constexpr float kLinger = 0.15f;

}  // namespace

template <class C>
void ProjectTile::DeclareProjectileFields(engine::FieldBuilder<C>& f) {
    f.Add("lifeTime", &C::lifeTime, engine::kSeconds)
        .Add("highDelta", &C::highDelta)
        .Add("hitEffect", &C::hitEffect)
        .Add("target", &C::target)
        .Add("raycastHitPlayer", &C::raycastHitPlayer);
}
// The template's body is visible only in this source file, so the arrow's version must be
// instantiated here for its own file to link.
template void ProjectTile::DeclareProjectileFields<ArrowProjectTile>(engine::FieldBuilder<ArrowProjectTile>&);

void ProjectTile::DeclareFields(engine::FieldBuilder<ProjectTile>& f) {
    DeclareProjectileFields(f);
}

void ProjectTile::Flying(const engine::Vec3& _taget, bool raycastHit) {
    target = _taget;
    raycastHitPlayer = raycastHit;
    StartSequence(lerpyLoop());
}

engine::Sequence ProjectTile::lerpyLoop() {
    const ProjectileArc arc{GetTransform().Position(), target, highDelta};
    float p = 0.0f;
    while (p < 1.0f) {
        // The last step may pass 1: with lifeTime 0.75 and frames of 0.02 s, the 38th gives about
        // 1.013, which at highDelta 4.5 places it some 6 cm below the target.
        p = AdvanceFlight(p, lifeTime, GetWorld().GetTime().deltaTime);
        arc.Place(GetTransform(), p);
        co_await engine::NextFrame();
    }
    GetWorld().GetService<FarAttackLog>().Landed(Owner().Tag());
    PlayHitSFX();
    PlayHitEffect();
    GetWorld().Destroy(Owner(), kLinger);
    co_await engine::NextFrame();
}

void ProjectTile::PlayHitEffect() {
    SpawnHitEffect(GetWorld(), hitEffect, target, ParticleLife(hitEffect));
}

void ProjectTile::OnTriggerContact(engine::Collider& other) {
    // Its own shooter, the ground and other enemies' weapons are no business of a projectile.
    if (!other.Owner().TagContains("Player")) return;
    GetWorld().GetService<FarAttackLog>().TouchedHero(Owner().Tag());
    if (hitEffect.IsSet()) {
        const engine::Vec3 at =
            GetWorld().GetService<engine::PhysicsWorld>().ClosestPoint(other, GetTransform().Position());
        // Contact uses the default life of 1.5 s, not the particles' own.
        SpawnHitEffect(GetWorld(), hitEffect, at);
    }
    GetWorld().Destroy(Owner());
}

}  // namespace game
