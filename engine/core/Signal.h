#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <typeinfo>
#include <vector>

namespace engine {

// The handlers of one event (a button's click, an action's phase, an advertisement's load).
// Handlers run on the main thread in order of addition. One removed while the event runs does
// not run; one added meanwhile runs from the next Invoke on. A handler added twice runs twice.
// A copy starts with no handlers: handlers belong to one instance and are bound in code, so a
// template's copy never runs its original's.
template <class... Args>
class Signal {
public:
    using Handler = std::function<void(Args...)>;
    using Handle = std::uint64_t;

    Signal() = default;
    Signal(const Signal&) {}
    Signal& operator=(const Signal&) = delete;

    Handle Add(Handler handler) { return AddEntry(nullptr, nullptr, {}, std::move(handler)); }
    // False when no handler has that handle (removed already, or never added).
    bool Remove(Handle handle) {
        auto found = Find(handle);
        if (found == entries_.end()) return false;
        entries_.erase(found);
        return true;
    }

    // An object's method, identified by the pair so that it can be removed again without a
    // handle: signal.Add(*this, &Hero::OnFire) ... signal.Remove(*this, &Hero::OnFire).
    template <class T>
    Handle Add(T& object, void (T::*method)(Args...)) {
        return AddEntry(&object, &typeid(T), KeyOf(method),
                        [&object, method](Args... args) { (object.*method)(args...); });
    }
    // Removes the latest addition of that pair; false when there is none.
    template <class T>
    bool Remove(T& object, void (T::*method)(Args...)) {
        const MethodKey key = KeyOf(method);
        for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
            if (it->object == &object && it->type != nullptr && *it->type == typeid(T) && it->method == key) {
                entries_.erase(std::next(it).base());
                return true;
            }
        }
        return false;
    }

    void Clear() { entries_.clear(); }
    std::size_t Count() const { return entries_.size(); }

    void Invoke(Args... args) {
        if (entries_.empty()) return;
        // Handlers may add or remove handlers while they run: walk a snapshot of the handles and
        // look each one up again before calling it.
        std::vector<Handle> handles;
        handles.reserve(entries_.size());
        for (const Entry& entry : entries_) handles.push_back(entry.handle);
        for (const Handle handle : handles) {
            auto found = Find(handle);
            if (found == entries_.end()) continue;
            Handler handler = found->handler;  // the entry may go away during the call
            handler(args...);
        }
    }

private:
    using MethodKey = std::array<unsigned char, 2 * sizeof(void*)>;
    struct Entry {
        Handle handle;
        const void* object;
        const std::type_info* type;
        MethodKey method;
        Handler handler;
    };

    template <class M>
    static MethodKey KeyOf(M method) {
        static_assert(sizeof(M) <= sizeof(MethodKey));
        MethodKey key{};
        std::memcpy(key.data(), &method, sizeof(M));
        return key;
    }
    Handle AddEntry(const void* object, const std::type_info* type, MethodKey method, Handler handler) {
        const Handle handle = next_++;
        entries_.push_back({handle, object, type, method, std::move(handler)});
        return handle;
    }
    typename std::vector<Entry>::iterator Find(Handle handle) {
        return std::find_if(entries_.begin(), entries_.end(),
                            [&](const Entry& e) { return e.handle == handle; });
    }

    std::vector<Entry> entries_;
    Handle next_ = 1;
};

}  // namespace engine
