/*
 * Keeps one process-wide table of hook types, created on first use, and finds entries by name.
 */
#include "engine/anim/StateHookRegistry.h"

namespace engine {

StateHookRegistry& StateHookRegistry::Instance() {
    static StateHookRegistry registry;
    return registry;
}

const StateHookType* StateHookRegistry::Find(std::string_view name) const {
    auto found = types_.find(name);
    return found == types_.end() ? nullptr : found->second.get();
}

}  // namespace engine
