/*
 * Makes a projectile, aims it and sets it flying. Shoot copies the template, finds the aim point
 * with a ray and passes it to the copy's own Flying, which runs the flight from then on. In
 * lerpyLoop this component moves a given object itself instead, then removes it and leaves an
 * effect. FallbackPoint gives the end of that flight and of a shot whose ray misses.
 */
#include "game/enemies/TriggerProjectTile.h"

#include <iostream>

#include "engine/core/Fields.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/enemies/FarAttackLog.h"
#include "game/enemies/HitEffect.h"
#include "game/enemies/ProjectTile.h"
#include "game/enemies/ProjectileArc.h"

namespace game {
namespace {

// The aiming ray leaves this high (m) above the shooter's feet.
constexpr float kAimHeight = 1.0f;

}  // namespace

void TriggerProjectTile::DeclareOperations(engine::OperationList::Builder<TriggerProjectTile>& ops) {
    ops.Add("Shoot", &TriggerProjectTile::Shoot);
}

void TriggerProjectTile::DeclareFields(engine::FieldBuilder<TriggerProjectTile>& f) {
    f.Add("projecTile", &TriggerProjectTile::projecTile)
        .Add("shootPoint", &TriggerProjectTile::shootPoint)
        .Add("lifeTime", &TriggerProjectTile::lifeTime, engine::kSeconds)
        .Add("attackRange", &TriggerProjectTile::attackRange)
        .Add("highDelta", &TriggerProjectTile::highDelta)
        .Add("hitEffect", &TriggerProjectTile::hitEffect)
        .Add("castLayer", &TriggerProjectTile::castLayer);
}

engine::Vec3 TriggerProjectTile::FallbackPoint() const {
    const engine::Transform& self = GetTransform();
    return self.Position() + self.Forward() * attackRange;
}

void TriggerProjectTile::Shoot() {
    const engine::SceneObject* source = projecTile.Get();
    const engine::Transform* from = shootPoint.Get();
    // Checked on the template before anything is made, since the copy's ProjectTile is used below
    // without a test.
    if (source == nullptr || from == nullptr || source->GetComponent<ProjectTile>() == nullptr) {
        // A template fault: say so and hold fire rather than throw something that cannot fly.
        std::cerr << Owner().Name()
                  << ": TriggerProjectTile needs a shootPoint and a projecTile with a ProjectTile\n";
        return;
    }
    const engine::Transform& self = GetTransform();
    engine::SceneObject& shot = GetWorld().Instantiate(*source, from->Position(), self.Rotation());
    // The ray starts above the shooter's own position, not at shootPoint, so the aim does not
    // depend on the hand's pose.
    const auto hit = GetWorld().GetService<engine::PhysicsWorld>().Raycast(
        self.Position() + engine::kVecUp * kAimHeight, self.Forward(), attackRange, castLayer);
    GetWorld().GetService<FarAttackLog>().Shot(shot.Tag());
    // The copy flies with its own lifeTime, highDelta and hitEffect; this component's fields of
    // those names serve only lerpyLoop.
    shot.GetComponent<ProjectTile>()->Flying(hit ? hit->point : FallbackPoint(), hit.has_value());
}

engine::Sequence TriggerProjectTile::lerpyLoop(engine::Ref<engine::SceneObject> projectileInstance) {
    // Taken once, so a shooter that turns or moves later does not bend the path.
    const engine::Vec3 end = FallbackPoint();
    const engine::SceneObject* start = projectileInstance.Get();
    if (start == nullptr) co_return;
    const ProjectileArc arc{start->GetTransform().Position(), end, highDelta};
    float p = 0.0f;
    while (p < 1.0f) {
        // Looked up again each frame, because the projectile may be destroyed while the sequence
        // waits.
        engine::SceneObject* shot = projectileInstance.Get();
        if (shot == nullptr) break;
        p = AdvanceFlight(p, lifeTime, GetWorld().GetTime().deltaTime);
        arc.Place(shot->GetTransform(), p);
        co_await engine::NextFrame();
    }
    if (engine::SceneObject* shot = projectileInstance.Get()) GetWorld().Destroy(*shot);
    // Also reached when the projectile vanished early; the effect still appears at the planned
    // end.
    SpawnHitEffect(GetWorld(), hitEffect, end);
}

}  // namespace game
