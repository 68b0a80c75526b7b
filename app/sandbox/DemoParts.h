#pragma once

namespace engine {
class World;
}

namespace app {

// Each engine module adds what it shows to the demo scene (in its own Demo*.cpp).
void AddRenderDemo(engine::World& world);  // meshes, lights, camera, effects
void AddInputDemo(engine::World& world);   // one action map moving an object; a button and a text

}  // namespace app
