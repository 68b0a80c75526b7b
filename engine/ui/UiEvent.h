#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace engine {

// The actions of a UI event (a button's click). Actions run in order of addition; one removed
// while the event runs does not run. Copies start empty: a template's copy gets its actions
// bound in code, never the original's.
class UiEvent {
public:
    using Action = std::function<void()>;
    using Handle = std::uint64_t;

    UiEvent() = default;
    UiEvent(const UiEvent&) {}
    UiEvent& operator=(const UiEvent&) = delete;

    Handle Add(Action action);
    bool Remove(Handle handle);
    void Clear() { actions_.clear(); }
    std::size_t Count() const { return actions_.size(); }
    void Invoke();

private:
    struct Entry {
        Handle handle;
        Action action;
    };
    std::vector<Entry> actions_;
    Handle next_ = 1;
};

}  // namespace engine
