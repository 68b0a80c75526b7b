/*
 * Keeps actions under growing handles and runs them in the order added, tolerating actions that
 * change the list while it runs.
 */
#include "engine/ui/UiEvent.h"

#include <algorithm>

namespace engine {

UiEvent::Handle UiEvent::Add(Action action) {
    actions_.push_back({next_, std::move(action)});
    return next_++;
}

bool UiEvent::Remove(Handle handle) {
    auto found = std::find_if(actions_.begin(), actions_.end(), [&](const Entry& e) { return e.handle == handle; });
    if (found == actions_.end()) return false;
    actions_.erase(found);
    return true;
}

void UiEvent::Invoke() {
    // Handles are copied first because an action that adds or removes entries would invalidate
    // iterators into actions_; an entry removed before its turn is skipped.
    std::vector<Handle> handles;
    handles.reserve(actions_.size());
    for (const Entry& entry : actions_) handles.push_back(entry.handle);
    for (const Handle handle : handles) {
        auto found = std::find_if(actions_.begin(), actions_.end(), [&](const Entry& e) { return e.handle == handle; });
        if (found == actions_.end()) continue;
        Action action = found->action;  // an action may remove itself
        action();
    }
}

}  // namespace engine
