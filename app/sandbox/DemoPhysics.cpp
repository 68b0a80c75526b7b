#include <nlohmann/json.hpp>

#include <cmath>

#include "app/sandbox/DemoParts.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Report.h"
#include "engine/core/World.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavSurface.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterMover.h"
#include "engine/physics/SphereCollider.h"

namespace app {
namespace {

using engine::Vec3;

// The demo lies beyond the render demo's figure, on the same ground height (y = 0).
constexpr float kCentreZ = 22.0f;
// The walker's own body is kept out of the bake: it is not part of the ground.
constexpr int kWalkerLayer = 10;

// Counts the colliders that enter it.
class DemoGate : public engine::BehaviourOf<DemoGate> {
public:
    int contacts = 0;
    void OnTriggerContact(engine::Collider&) override { ++contacts; }
};

// Bakes the navigation surface at the first frame, then sends the walker back and forth around
// the wall and runs the mover back and forth over a step.
class DemoPhysicsDirector : public engine::BehaviourOf<DemoPhysicsDirector> {
public:
    engine::Ref<engine::NavSurface> surface;
    engine::Ref<engine::NavAgent> walker;
    engine::Ref<engine::CharacterMover> runner;
    engine::Ref<DemoGate> gate;

    int polygons = 0;
    int legs = 0;

protected:
    void Start() override {
        GetWorld().GetService<engine::Report>().SetSection("physicsDemo", [this] { return Summary(); });
        if (surface) polygons = surface->Bake().polygons;
        if (walker) walker->SetDestination(Goal());
    }

    void OnDestroy() override {
        if (engine::Report* report = GetWorld().FindService<engine::Report>())
            report->RemoveSection("physicsDemo");
    }

    void Update() override {
        if (walker && walker->IsOnNavMesh() && glm::length(walker->DesiredVelocity()) == 0.0f) {
            ++legs;
            walker->SetDestination(Goal());
        }
        if (runner) {
            const Vec3 at = runner->GetTransform().Position();
            const float goalZ = runningBack_ ? kCentreZ - 4.0f : kCentreZ + 4.0f;
            if (std::abs(at.z - goalZ) < 0.2f) runningBack_ = !runningBack_;
            const float step = 3.0f * GetWorld().GetTime().deltaTime;
            runner->Move(Vec3{0.0f, 0.0f, runningBack_ ? -step : step});
        }
    }

private:
    // A metre off the wall's middle, so the way round its far end is the shorter one.
    Vec3 Goal() const { return Vec3{legs % 2 == 0 ? 6.0f : -6.0f, 0.0f, kCentreZ + 1.0f}; }

    nlohmann::json Summary() const {
        nlohmann::json out{
            {"navPolygons", polygons}, {"walkerLegs", legs}, {"gateContacts", gate ? gate->contacts : 0}};
        if (walker) {
            const Vec3 p = walker->GetTransform().Position();
            out["walker"] = {p.x, p.y, p.z};
        }
        if (runner) {
            const Vec3 p = runner->GetTransform().Position();
            out["runner"] = {p.x, p.y, p.z};
            out["runnerGrounded"] = runner->IsGrounded();
        }
        return out;
    }

    bool runningBack_ = false;
};

engine::SceneObject& Solid(engine::World& world, const char* name, const Vec3& centre, const Vec3& size) {
    engine::SceneObject& object = world.CreateObject(name);
    object.GetTransform().SetPosition(centre);
    object.AddComponent<engine::BoxCollider>().size = size;
    return object;
}

}  // namespace

// Colliders, a baked navigation surface, an agent walking around a wall through a trigger
// gate, and a character mover running over a step. Its state is the report's "physicsDemo".
void AddPhysicsDemo(engine::World& world) {
    Solid(world, "Demo Ground", {0.0f, -0.5f, kCentreZ}, {24.0f, 1.0f, 16.0f});
    Solid(world, "Demo Wall", {0.0f, 1.0f, kCentreZ}, {1.0f, 2.0f, 8.0f});
    Solid(world, "Demo Step", {10.0f, 0.15f, kCentreZ}, {2.0f, 0.3f, 3.0f});

    engine::SceneObject& gateObject = world.CreateObject("Demo Gate");
    gateObject.GetTransform().SetPosition({0.0f, 1.0f, kCentreZ + 5.0f});
    auto& gateZone = gateObject.AddComponent<engine::SphereCollider>();
    gateZone.isTrigger = true;
    gateZone.radius = 1.5f;
    auto& gate = gateObject.AddComponent<DemoGate>();

    engine::SceneObject& walkerObject = world.CreateObject("Demo Walker");
    walkerObject.SetLayer(kWalkerLayer);
    walkerObject.GetTransform().SetPosition({-6.0f, 0.0f, kCentreZ + 1.0f});
    auto& body = walkerObject.AddComponent<engine::CapsuleCollider>();
    body.center = {0.0f, 1.0f, 0.0f};
    body.radius = 0.4f;
    auto& walker = walkerObject.AddComponent<engine::NavAgent>();
    walker.stoppingDistance = 0.3f;

    engine::SceneObject& runnerObject = world.CreateObject("Demo Runner");
    runnerObject.GetTransform().SetPosition({10.0f, 0.0f, kCentreZ - 4.0f});
    auto& runner = runnerObject.AddComponent<engine::CharacterMover>();
    runner.radius = 0.4f;
    runner.height = 1.8f;
    runner.center = {0.0f, 0.9f, 0.0f};

    engine::SceneObject& root = world.CreateObject("Physics Demo");
    auto& surface = root.AddComponent<engine::NavSurface>();
    surface.walkableLayers = ~(1u << kWalkerLayer);
    auto& director = root.AddComponent<DemoPhysicsDirector>();
    director.surface = surface;
    director.walker = walker;
    director.runner = runner;
    director.gate = gate;
}

}  // namespace app
