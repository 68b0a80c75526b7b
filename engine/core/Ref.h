#pragma once

#include "engine/core/InstanceId.h"

namespace engine {

// True while the object or component with this id is in play. Defined in World.cpp against
// the current world.
bool IsInstanceAlive(InstanceId id);

// A reference to a scene object or a component that knows when its target died:
// Get() gives nullptr once the target is destroyed, before and after it is freed.
// Template instantiation rewrites references that point inside the copied hierarchy.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(T* target) : target_(target), id_(target ? target->Id() : 0) {}  // NOLINT: implicit by design
    Ref(T& target) : target_(&target), id_(target.Id()) {}               // NOLINT

    T* Get() const { return target_ != nullptr && IsInstanceAlive(id_) ? target_ : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }

    // The raw target even when dead; for remapping and identity checks only.
    T* Raw() const { return target_; }
    InstanceId Id() const { return id_; }
    bool operator==(const Ref& other) const { return id_ == other.id_; }

private:
    T* target_ = nullptr;
    InstanceId id_ = 0;
};

}  // namespace engine
