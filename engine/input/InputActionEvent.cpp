#include "engine/input/InputActionEvent.h"

#include <algorithm>

namespace engine {

InputActionEvent::Handle InputActionEvent::AddEntry(const void* object, const std::type_info* type, MethodKey method,
                                                    Callback callback) {
    const Handle handle = next_++;
    entries_.push_back({handle, object, type, method, std::move(callback)});
    return handle;
}

bool InputActionEvent::Remove(Handle handle) {
    auto found = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.handle == handle; });
    if (found == entries_.end()) return false;
    entries_.erase(found);
    return true;
}

bool InputActionEvent::RemoveKeyed(const void* object, const std::type_info* type, const MethodKey& method) {
    for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
        if (it->object == object && it->type != nullptr && *it->type == *type && it->method == method) {
            entries_.erase(std::next(it).base());
            return true;
        }
    }
    return false;
}

void InputActionEvent::Invoke(const InputCallbackContext& context) {
    if (entries_.empty()) return;
    // Subscribers may add or remove subscribers while they run: walk a snapshot of handles
    // and look each one up again before calling it.
    std::vector<Handle> handles;
    handles.reserve(entries_.size());
    for (const Entry& entry : entries_) handles.push_back(entry.handle);
    for (const Handle handle : handles) {
        auto found = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.handle == handle; });
        if (found == entries_.end()) continue;
        Callback callback = found->callback;  // the entry may go away during the call
        callback(context);
    }
}

}  // namespace engine
