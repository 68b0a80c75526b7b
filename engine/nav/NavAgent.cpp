/*
 * Passes an agent's requests and queries on to the world's NavWorld, which does the navigation, so
 * the component itself holds just its tuning fields. OnEnable and OnDisable bracket the time the
 * agent is registered there. SetDestination and OnEnable get the service with GetService; the
 * queries, ResetPath and OnDisable use FindService and treat null as an agent at rest.
 */
#include "engine/nav/NavAgent.h"

#include "engine/core/Fields.h"
#include "engine/core/World.h"
#include "engine/nav/NavWorld.h"

namespace engine {

bool NavAgent::SetDestination(const Vec3& target) {
    if (!IsActiveAndEnabled()) return false;
    return GetWorld().GetService<NavWorld>().SetDestination(*this, target);
}

Vec3 NavAgent::Destination() const {
    const NavWorld* nav = GetWorld().FindService<NavWorld>();
    // No NavWorld and no destination both end as nullopt, so one fallback, the object's own
    // position, serves the two cases.
    std::optional<Vec3> destination = nav == nullptr ? std::nullopt : nav->Destination(*this);
    return destination.value_or(GetTransform().Position());
}

Vec3 NavAgent::DesiredVelocity() const {
    const NavWorld* nav = GetWorld().FindService<NavWorld>();
    return nav == nullptr ? kVecZero : nav->DesiredVelocity(*this);
}

Vec3 NavAgent::Velocity() const {
    const NavWorld* nav = GetWorld().FindService<NavWorld>();
    return nav == nullptr ? kVecZero : nav->Velocity(*this);
}

bool NavAgent::IsOnNavMesh() const {
    const NavWorld* nav = GetWorld().FindService<NavWorld>();
    return nav != nullptr && nav->IsOnNavMesh(*this);
}

void NavAgent::ResetPath() {
    if (NavWorld* nav = GetWorld().FindService<NavWorld>()) nav->ResetPath(*this);
}

void NavAgent::OnEnable() {
    GetWorld().GetService<NavWorld>().Add(*this);
}

void NavAgent::OnDisable() {
    // With no NavWorld to be found there is nothing to leave.
    if (NavWorld* nav = GetWorld().FindService<NavWorld>()) nav->Remove(*this);
}

void NavAgent::DeclareFields(FieldBuilder<NavAgent>& fields) {
    fields.Add("speed", &NavAgent::speed, engine::kSpeed)
        .Add("acceleration", &NavAgent::acceleration, engine::kSpeed)
        .Add("angularSpeed", &NavAgent::angularSpeed)
        .Add("stoppingDistance", &NavAgent::stoppingDistance)
        .Add("radius", &NavAgent::radius)
        .Add("height", &NavAgent::height)
        .Add("updatePosition", &NavAgent::updatePosition)
        .Add("updateRotation", &NavAgent::updateRotation);
}

}  // namespace engine
