/*
 * Forwards a component's queries to its owner; GetTransform and GetWorld need one to be attached,
 * while IsAlive and SetEnabled also work without.
 */
#include "engine/core/Component.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace engine {

Transform& Component::GetTransform() const {
    return owner_->GetTransform();
}
World& Component::GetWorld() const {
    return owner_->GetWorld();
}

bool Component::IsAlive() const {
    return !destroyed_ && owner_ != nullptr && owner_->IsAlive();
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // Told after the flag is set, and only on a real change.
    if (owner_ != nullptr) owner_->GetWorld().OnEnabledChanged(*this);
}

}  // namespace engine
