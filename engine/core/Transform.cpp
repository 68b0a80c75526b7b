/*
 * Stores each pose relative to the parent and works out world values on demand by climbing the
 * parent chain, so a query costs more the deeper the object sits. World setters convert into the
 * parent's space before storing, which makes their result depend on the parent's pose at that
 * moment. SetParent and Detach keep parent_ and the parent's children_ in step.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/math/Rotation.h"

namespace engine {

// Starts at 1 so that a reader's first mark (0 before any) sees every transform as changed.
std::atomic<std::uint64_t> Transform::epoch_{1};

// The largest stamp along the chain wins, so an ancestor's change counts as a change here: own 5
// and parent 9 give 9.
std::uint64_t Transform::LastChange() const {
    std::uint64_t latest = changed_;
    for (const Transform* t = parent_; t != nullptr; t = t->parent_) latest = std::max(latest, t->changed_);
    return latest;
}

InstanceId Transform::Id() const {
    return owner_->Id();
}

void Transform::SetLocalRotation(const Quat& rotation) {
    localRotation_ = glm::normalize(rotation);
    Touch();
}

Vec3 Transform::LocalEulerAngles() const {
    return ToEuler(localRotation_);
}
void Transform::SetLocalEulerAngles(const Vec3& degrees) {
    localRotation_ = Euler(degrees);
    Touch();
}

Vec3 Transform::Position() const {
    return parent_ == nullptr ? localPosition_ : parent_->TransformPoint(localPosition_);
}

Quat Transform::Rotation() const {
    return parent_ == nullptr ? localRotation_ : glm::normalize(parent_->Rotation() * localRotation_);
}

// A per-axis product, which leaves out the shear a rotated child gets under an unevenly scaled
// parent; LocalToWorld keeps it.
Vec3 Transform::LossyScale() const {
    return parent_ == nullptr ? localScale_ : parent_->LossyScale() * localScale_;
}

void Transform::SetPosition(const Vec3& position) {
    localPosition_ = parent_ == nullptr ? position : parent_->InverseTransformPoint(position);
    Touch();
}

void Transform::SetRotation(const Quat& rotation) {
    // Solves parent * local = world for local; normalizing keeps rounding errors from building up.
    localRotation_ = parent_ == nullptr ? glm::normalize(rotation)
                                        : glm::normalize(glm::inverse(parent_->Rotation()) * rotation);
    Touch();
}

void Transform::SetPositionAndRotation(const Vec3& position, const Quat& rotation) {
    SetPosition(position);
    SetRotation(rotation);
}

Vec3 Transform::EulerAngles() const {
    return ToEuler(Rotation());
}
void Transform::SetEulerAngles(const Vec3& degrees) {
    SetRotation(Euler(degrees));
}

Vec3 Transform::Forward() const {
    return Rotation() * kVecForward;
}
Vec3 Transform::Right() const {
    return Rotation() * kVecRight;
}
Vec3 Transform::Up() const {
    return Rotation() * kVecUp;
}

Mat4 Transform::LocalToWorld() const {
    Mat4 local = glm::translate(Mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                 glm::scale(Mat4(1.0f), localScale_);
    return parent_ == nullptr ? local : parent_->LocalToWorld() * local;
}

// Scales, rotates, then translates at each level going up. With scale 2, no rotation and position
// x = 1, local x = 3 becomes 7 in the parent.
Vec3 Transform::TransformPoint(const Vec3& local) const {
    const Vec3 inParent = localPosition_ + localRotation_ * (localScale_ * local);
    return parent_ == nullptr ? inParent : parent_->TransformPoint(inParent);
}

Vec3 Transform::InverseTransformPoint(const Vec3& world) const {
    // Undoes TransformPoint in reverse, outermost ancestor first: x = 7 above becomes (7 - 1) / 2
    // = 3.
    const Vec3 inParent = parent_ == nullptr ? world : parent_->InverseTransformPoint(world);
    const Vec3 unrotated = glm::inverse(localRotation_) * (inParent - localPosition_);
    // A zero scale flattens its axis, so the original coordinate is lost; 0 stands in for it and
    // avoids dividing by zero.
    auto safeDivide = [](float v, float s) { return s == 0.0f ? 0.0f : v / s; };
    return {safeDivide(unrotated.x, localScale_.x), safeDivide(unrotated.y, localScale_.y),
            safeDivide(unrotated.z, localScale_.z)};
}

Vec3 Transform::TransformDirection(const Vec3& local) const {
    return Rotation() * local;
}
Vec3 Transform::InverseTransformDirection(const Vec3& world) const {
    return glm::inverse(Rotation()) * world;
}

void Transform::LookAt(const Vec3& worldTarget, const Vec3& up) {
    SetRotation(LookRotation(worldTarget - Position(), up));
}

Transform& Transform::Root() {
    Transform* t = this;
    while (t->parent_ != nullptr) t = t->parent_;
    return *t;
}

Transform* Transform::Find(std::string_view path) const {
    const std::size_t slash = path.find('/');
    const std::string_view name = path.substr(0, slash);
    for (Transform* child : children_) {
        if (child->owner_->Name() != name || !child->owner_->IsAlive()) continue;
        if (slash == std::string_view::npos) return child;
        // A failed search below one match goes on to the next sibling, so "Hand/Hammer" is found
        // even when only a second "Hand" has the "Hammer".
        if (Transform* found = child->Find(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

// A transform counts as a child of itself, which lets SetParent refuse an object as its own
// parent.
bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t != nullptr; t = t->parent_) {
        if (t == &ancestor) return true;
    }
    return false;
}

void Transform::Detach() {
    if (parent_ == nullptr) return;
    auto& siblings = parent_->children_;
    // remove keeps the remaining siblings in order, and with it the order of searches and subtree
    // visits.
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    parent_ = nullptr;
    Touch();
}

void Transform::SetParent(Transform* parent, bool keepWorldPose) {
    if (parent == parent_) return;
    if (parent != nullptr) {
        // Such a link would close a loop, and the walks up the parent chain would never end.
        if (parent->IsChildOf(*this))
            throw std::logic_error("cannot parent an object under its own descendant");
        if (parent->owner_->IsTemplate() != owner_->IsTemplate()) {
            throw std::logic_error("templates and live objects cannot be parented to each other");
        }
    }
    // Read before Detach, while the old parent chain still defines the world pose.
    const Vec3 position = Position();
    const Quat rotation = Rotation();
    const Vec3 scale = LossyScale();
    Detach();
    parent_ = parent;
    if (parent_ != nullptr) parent_->children_.push_back(this);
    Touch();
    // Otherwise the local values stay as they are and the object takes its place relative to the
    // new parent.
    if (keepWorldPose) {
        SetPosition(position);
        SetRotation(rotation);
        const Vec3 parentScale = parent_ == nullptr ? kVecOne : parent_->LossyScale();
        // World scale 2 under a parent of scale 4 becomes local 0.5; under a zero parent scale no
        // local value can restore it, so the world value is stored as is.
        auto safeDivide = [](float v, float s) { return s == 0.0f ? v : v / s; };
        localScale_ = {safeDivide(scale.x, parentScale.x), safeDivide(scale.y, parentScale.y),
                       safeDivide(scale.z, parentScale.z)};
    }
    // Activity in the hierarchy depends on the ancestors, so the world is told once the new link
    // is in place.
    owner_->GetWorld().OnActiveChanged(*owner_);
}

}  // namespace engine
