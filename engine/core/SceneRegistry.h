#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class World;
class SceneLoad;

// How a scene is made: prepare (optional) runs off the main thread during a background load
// and may touch only thread-safe asset caches; build runs on the main thread and creates the
// scene's objects.
struct SceneDefinition {
    std::string name;
    std::function<void(World&)> build;
    std::function<void(SceneLoad&)> prepare;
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
