#pragma once

#include <memory>
#include <utility>

namespace engine {

// Something that belongs to one component instance and is never shared with a copy: an input
// map, a library handle, a list of subscriptions. A component copied from a template gets an
// empty slot and fills it in its own OnCreate or OnEnable, so its default copy constructor
// stays right.
template <class T>
class InstanceOnly {
public:
    InstanceOnly() = default;
    InstanceOnly(const InstanceOnly&) {}
    InstanceOnly& operator=(const InstanceOnly&) { return *this; }
    InstanceOnly(InstanceOnly&&) noexcept = default;
    InstanceOnly& operator=(InstanceOnly&&) noexcept = default;

    template <class... Args>
    T& Emplace(Args&&... args) {
        value_ = std::make_unique<T>(std::forward<Args>(args)...);
        return *value_;
    }
    void Reset() { value_.reset(); }
    T* Get() const { return value_.get(); }
    T* operator->() const { return value_.get(); }
    T& operator*() const { return *value_; }
    explicit operator bool() const { return value_ != nullptr; }

private:
    std::unique_ptr<T> value_;
};

}  // namespace engine
