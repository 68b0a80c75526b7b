#pragma once

namespace engine {
class World;
}

namespace app {

// Small scenes that show one engine feature each, runnable with --scene: "Demo" and friends.
void RegisterSandboxScenes(engine::World& world);

}  // namespace app
