#pragma once

#include <utility>

namespace engine {

// State that belongs to one component instance and is never taken over by a copy: playback
// state, particles alive, sounding voices, a library handle, an input map. A copy (a template
// instantiated) starts from a fresh T{}; assigning one wrapper to another leaves the target's
// own state alone. So a component keeps every serialised field as a plain member, its runtime
// state in one InstanceOnly, and its default copy constructor copies the one and resets the
// other: a field added later can never be lost in a copy.
//
// T must be default-constructible. For something made later (in OnCreate), hold a
// std::unique_ptr or std::optional: a copy then starts empty.
template <class T>
class InstanceOnly {
public:
    InstanceOnly() = default;
    InstanceOnly(const InstanceOnly&) : value_() {}
    InstanceOnly& operator=(const InstanceOnly&) { return *this; }
    InstanceOnly(InstanceOnly&&) noexcept = default;
    InstanceOnly& operator=(InstanceOnly&&) noexcept = default;
    ~InstanceOnly() = default;

    T& Get() { return value_; }
    const T& Get() const { return value_; }
    T* operator->() { return &value_; }
    const T* operator->() const { return &value_; }
    T& operator*() { return value_; }
    const T& operator*() const { return value_; }

    // Back to a fresh value, as a copy would start.
    void Reset() { value_ = T(); }

private:
    T value_{};
};

}  // namespace engine
