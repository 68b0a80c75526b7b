#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>

#include "engine/core/Fields.h"

namespace engine {

// A component type known to content: its name in data files, a factory and its field table.
struct ComponentType {
    std::string name;
    std::function<std::unique_ptr<Component>()> make;
    FieldTable fields;
};

// Every component type that content can name. Each module registers its types once at
// start-up (engine::RegisterCoreComponents, RegisterPhysicsComponents, ...). A type may declare
//   static void DeclareFields(FieldBuilder<T>& fields);
class ComponentRegistry {
public:
    static ComponentRegistry& Instance();

    template <class T>
    void Register(std::string name) {
        if (byType_.count(std::type_index(typeid(T))) != 0) return;
        auto type = std::make_unique<ComponentType>();
        type->name = std::move(name);
        if constexpr (std::is_default_constructible_v<T>) {
            type->make = [] { return std::make_unique<T>(); };
        }
        if constexpr (requires(FieldBuilder<T> & b) { T::DeclareFields(b); }) {
            FieldBuilder<T> builder(type->fields);
            T::DeclareFields(builder);
        }
        byType_[std::type_index(typeid(T))] = type.get();
        byName_[type->name] = std::move(type);
    }

    const ComponentType* Find(std::string_view name) const;
    const ComponentType* Find(const Component& component) const;

    // Rewrites the component's references that point inside a copied hierarchy.
    void RemapRefs(Component& component, const RefRemap& remap) const;
    // The component's fields as JSON, with "type"; {"type": "?"} for unregistered types.
    Json Dump(const Component& component) const;

private:
    std::map<std::string, std::unique_ptr<ComponentType>, std::less<>> byName_;
    std::unordered_map<std::type_index, ComponentType*> byType_;
};

}  // namespace engine
