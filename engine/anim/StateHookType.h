#pragma once

// Include from .cpp files: it brings in the JSON library through Fields.h.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/StateHook.h"
#include "engine/core/Fields.h"

namespace engine {

// A hook class known to controller files: its name there, a factory and the fields a file may set.
struct StateHookType {
    struct Field {
        std::string name;
        std::function<void(StateHook&, const Json&, LoadContext&, const std::string&)> load;
    };
    std::string name;
    std::function<std::unique_ptr<StateHook>()> make;
    std::vector<Field> fields;

    const Field* FindField(std::string_view fieldName) const {
        for (const Field& field : fields) {
            if (field.name == fieldName) return &field;
        }
        return nullptr;
    }
};

}  // namespace engine
