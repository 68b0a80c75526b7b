/*
 * Keeps scene definitions by name for a world to look up when it loads a scene.
 */
#include "engine/core/SceneRegistry.h"

#include <stdexcept>

namespace engine {

void SceneRegistry::Register(SceneDefinition definition) {
    if (definition.name.empty() || !definition.build)
        throw std::invalid_argument("a scene needs a name and a build");
    std::string name = definition.name;
    // Registering a name again replaces the definition in place, so a pointer that Find gave out
    // earlier now sees the new one.
    scenes_[name] = std::move(definition);
}

const SceneDefinition* SceneRegistry::Find(std::string_view name) const {
    auto found = scenes_.find(name);
    return found == scenes_.end() ? nullptr : &found->second;
}

std::vector<std::string> SceneRegistry::Names() const {
    std::vector<std::string> names;
    for (const auto& [name, definition] : scenes_) names.push_back(name);
    return names;
}

}  // namespace engine
