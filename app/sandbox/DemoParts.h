#pragma once

namespace engine {
class World;
}

namespace app {

// Each engine module adds what it shows to the demo scene (in its own Demo*.cpp).
void AddRenderDemo(engine::World& world);  // meshes, lights, camera, effects
void AddInputDemo(engine::World& world);   // one action map moving an object; a button and a text
void AddPhysicsDemo(
    engine::World& world);  // colliders, a baked surface, an agent round a wall, a mover over a step

}  // namespace app
