#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <typeinfo>
#include <vector>

namespace engine {

class InputCallbackContext;

// The subscribers of one phase of one action (started, performed or canceled). A callback
// added twice runs twice; removing takes out one registration. A callback removed while the
// phase is being reported does not run; one added meanwhile runs from the next report on.
class InputActionEvent {
public:
    using Callback = std::function<void(const InputCallbackContext&)>;
    using Handle = std::uint64_t;

    Handle Add(Callback callback) { return AddEntry(nullptr, nullptr, {}, std::move(callback)); }
    bool Remove(Handle handle);

    // An object's method, identified by the pair so that it can be removed again without a
    // handle: events.Add(*this, &Hero::OnFire) ... events.Remove(*this, &Hero::OnFire).
    template <class T>
    Handle Add(T& object, void (T::*method)(const InputCallbackContext&)) {
        return AddEntry(&object, &typeid(T), KeyOf(method), [&object, method](const InputCallbackContext& context) {
            (object.*method)(context);
        });
    }
    // Removes the latest registration of that pair; false when there is none.
    template <class T>
    bool Remove(T& object, void (T::*method)(const InputCallbackContext&)) {
        return RemoveKeyed(&object, &typeid(T), KeyOf(method));
    }

    std::size_t Count() const { return entries_.size(); }
    void Clear() { entries_.clear(); }

    // Runs every current subscriber in order of registration.
    void Invoke(const InputCallbackContext& context);

private:
    using MethodKey = std::array<unsigned char, 2 * sizeof(void*)>;
    struct Entry {
        Handle handle;
        const void* object;
        const std::type_info* type;
        MethodKey method;
        Callback callback;
    };

    template <class M>
    static MethodKey KeyOf(M method) {
        static_assert(sizeof(M) <= sizeof(MethodKey));
        MethodKey key{};
        std::memcpy(key.data(), &method, sizeof(M));
        return key;
    }
    Handle AddEntry(const void* object, const std::type_info* type, MethodKey method, Callback callback);
    bool RemoveKeyed(const void* object, const std::type_info* type, const MethodKey& method);

    std::vector<Entry> entries_;
    Handle next_ = 1;
};

}  // namespace engine
