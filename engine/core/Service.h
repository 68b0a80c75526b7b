#pragma once

namespace engine {

// The engine's per-frame passes that live outside core (see World::Tick for their place).
enum class FramePhase {
    Physics,     // collider poses synced, overlaps found, trigger contacts delivered
    Input,       // devices polled, action callbacks run; runs at time scale 0 too
    Navigation,  // agents stepped, transforms follow
    Animation,   // controllers, clips, state hooks, animation events
    Render,      // only when a frame is drawn; runs at time scale 0 too
};

// A world-wide module state (the physics world, the crowd, the renderer). Made on first use
// by World::GetService<T>() with a World& argument, destroyed with the world in reverse order
// of creation. Step runs for every phase, in order of creation within a phase.
class Service {
public:
    virtual ~Service() = default;
    virtual void Step(FramePhase phase) {}
    // After a scene was torn down, before the next one is built.
    virtual void OnSceneUnloaded() {}
};

}  // namespace engine
