#include "app/sandbox/DemoParts.h"
#include "app/sandbox/Sandbox.h"
#include "engine/core/Behaviour.h"
#include "engine/core/World.h"
#include "engine/math/Rotation.h"

namespace app {
namespace {

// Turns its object about +y at a steady rate: the smallest proof that frames run.
class Spinner : public engine::BehaviourOf<Spinner> {
public:
    float degreesPerSecond = 45.0f;

protected:
    void Update() override {
        auto& transform = GetTransform();
        const float step = degreesPerSecond * GetWorld().GetTime().deltaTime;
        transform.SetLocalRotation(engine::AngleAxis(step, engine::kVecUp) * transform.LocalRotation());
    }
};

void BuildDemo(engine::World& world) {
    engine::SceneObject& pivot = world.CreateObject("Pivot");
    pivot.AddComponent<Spinner>();
    AddRenderDemo(world);
    AddPhysicsDemo(world);
    AddInputDemo(world);
}

}  // namespace

void RegisterSandboxScenes(engine::World& world) {
    world.Scenes().Register({"Demo", BuildDemo, {}});
}

}  // namespace app
