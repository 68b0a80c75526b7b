/*
 * Looks component types up by content name or by C++ class and applies their field tables to a
 * component; an unregistered class is skipped or marked with "?", not treated as an error.
 */
#include "engine/core/ComponentRegistry.h"

namespace engine {

ComponentRegistry& ComponentRegistry::Instance() {
    static ComponentRegistry registry;
    return registry;
}

const ComponentType* ComponentRegistry::Find(std::string_view name) const {
    auto found = byName_.find(name);
    return found == byName_.end() ? nullptr : found->second.get();
}

// typeid gives the object's actual class, so a subclass of a registered type needs a registration
// of its own to be found.
const ComponentType* ComponentRegistry::Find(const Component& component) const {
    auto found = byType_.find(std::type_index(typeid(component)));
    return found == byType_.end() ? nullptr : found->second;
}

void ComponentRegistry::RemapRefs(Component& component, const RefRemap& remap) const {
    const ComponentType* type = Find(component);
    if (type == nullptr) return;
    for (const auto& field : type->fields.Fields()) {
        // Fields without references leave remap empty, and calling an empty std::function would
        // throw.
        if (field.remap) field.remap(component, remap);
    }
}

Json ComponentRegistry::Dump(const Component& component) const {
    const ComponentType* type = Find(component);
    Json out = Json::object();
    out["type"] = type == nullptr ? std::string("?") : type->name;
    if (type == nullptr) return out;
    for (const auto& field : type->fields.Fields()) out[field.name] = field.dump(component);
    return out;
}

}  // namespace engine
