#pragma once

// Include from .cpp files: it brings in the JSON library through Fields.h.
#include <string>
#include <type_traits>

#include "engine/anim/StateHookType.h"

namespace engine {

// Typed front of a hook type's fields, for
//   static void DeclareFields(engine::StateHookFieldBuilder<ThrowingSMB>& f) { f.Add("timePoint",
//   &ThrowingSMB::timePoint); }
// Any type with a FieldCodec may be a field; a controller file sets it per state:
//   "hooks": [{"type": "ThrowingSMB", "timePoint": 0.9}].
template <class T>
class StateHookFieldBuilder {
public:
    explicit StateHookFieldBuilder(StateHookType& type) : type_(type) {}

    template <class V, class Owner>
    StateHookFieldBuilder& Add(std::string name, V Owner::*member) {
        static_assert(std::is_base_of_v<Owner, T>);
        type_.fields.push_back({std::move(name), [member](StateHook& hook, const Json& json,
                                                          LoadContext& context, const std::string& path) {
                                    FieldCodec<V>::Load(static_cast<T&>(hook).*member, json, context, path);
                                }});
        return *this;
    }

private:
    StateHookType& type_;
};

}  // namespace engine
