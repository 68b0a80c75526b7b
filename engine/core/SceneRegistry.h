#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class World;
struct PrepareStep;

// How a scene is made. prepare (optional) runs on the main thread when a background load starts
// and returns the steps of work that can run ahead of the switch (see PrepareStep): it gathers
// here, from the world, the thread-safe caches the steps fill, so the steps never reach the
// world. The steps then run off the main thread, one after the other. build runs on the main
// thread at the switch and creates the scene's objects.
struct SceneDefinition {
    std::string name;
    std::function<void(World&)> build;
    std::function<std::vector<PrepareStep>(World&)> prepare;
};

class SceneRegistry {
public:
    void Register(SceneDefinition definition);
    const SceneDefinition* Find(std::string_view name) const;
    std::vector<std::string> Names() const;

private:
    std::map<std::string, SceneDefinition, std::less<>> scenes_;
};

}  // namespace engine
