#pragma once

// Include from .cpp files: it brings in the JSON library through Fields.h.
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/anim/StateHookFieldBuilder.h"
#include "engine/anim/StateHookType.h"

namespace engine {

// Every state hook class that controller files can name. The game registers its hooks once at
// start-up, before any controller is loaded:
//   engine::StateHookRegistry::Instance().Register<ThrowingActionSMB>("ThrowingActionSMB");
// A hook class may declare static void DeclareFields(StateHookFieldBuilder<T>&).
class StateHookRegistry {
public:
    static StateHookRegistry& Instance();

    // A second registration of a name is ignored.
    template <class T>
    void Register(std::string name) {
        static_assert(std::is_base_of_v<StateHook, T> && std::is_default_constructible_v<T>);
        if (types_.count(name) != 0) return;
        auto type = std::make_unique<StateHookType>();
        type->name = name;
        type->make = [] { return std::make_unique<T>(); };
        if constexpr (requires(StateHookFieldBuilder<T> & b) { T::DeclareFields(b); }) {
            StateHookFieldBuilder<T> builder(*type);
            T::DeclareFields(builder);
        }
        types_.emplace(std::move(name), std::move(type));
    }

    const StateHookType* Find(std::string_view name) const;

private:
    std::map<std::string, std::unique_ptr<StateHookType>, std::less<>> types_;
};

}  // namespace engine
