#pragma once

#include <atomic>
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/InstanceId.h"
#include "engine/math/Vector.h"

namespace engine {

class SceneObject;

// Position, rotation and scale of a scene object, relative to its parent, and the hierarchy.
// World values are derived from the chain of parents on every read.
//
// Change stamps let a reader (the physics sync) skip what did not move: every write of a local
// value or of the parent stamps the transform with the current change epoch, and a reader
// remembers the epoch it saw with MarkChanges(). LastChange() above that mark means the world
// pose may have changed since; equal or below means it surely did not.
class Transform {
public:
    explicit Transform(SceneObject& owner) : owner_(&owner), changed_(CurrentEpoch()) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    SceneObject& Owner() const { return *owner_; }
    // The owner's id: a transform lives and dies with its object.
    InstanceId Id() const;

    const Vec3& LocalPosition() const { return localPosition_; }
    const Quat& LocalRotation() const { return localRotation_; }
    const Vec3& LocalScale() const { return localScale_; }
    void SetLocalPosition(const Vec3& position) {
        localPosition_ = position;
        Touch();
    }
    void SetLocalRotation(const Quat& rotation);
    void SetLocalScale(const Vec3& scale) {
        localScale_ = scale;
        Touch();
    }
    Vec3 LocalEulerAngles() const;
    void SetLocalEulerAngles(const Vec3& degrees);

    Vec3 Position() const;
    Quat Rotation() const;
    Vec3 LossyScale() const;
    void SetPosition(const Vec3& position);
    void SetRotation(const Quat& rotation);
    void SetPositionAndRotation(const Vec3& position, const Quat& rotation);
    Vec3 EulerAngles() const;
    void SetEulerAngles(const Vec3& degrees);

    Vec3 Forward() const;
    Vec3 Right() const;
    Vec3 Up() const;

    Mat4 LocalToWorld() const;
    Vec3 TransformPoint(const Vec3& local) const;
    Vec3 InverseTransformPoint(const Vec3& world) const;
    Vec3 TransformDirection(const Vec3& local) const;  // rotation only
    Vec3 InverseTransformDirection(const Vec3& world) const;

    // World-space moves.
    void Translate(const Vec3& worldDelta) { SetPosition(Position() + worldDelta); }
    void LookAt(const Vec3& worldTarget, const Vec3& up = kVecUp);

    Transform* Parent() const { return parent_; }
    Transform& Root();
    const std::vector<Transform*>& Children() const { return children_; }
    std::size_t ChildCount() const { return children_.size(); }
    Transform* Child(std::size_t index) const { return children_.at(index); }
    // A descendant by path of names, "Hand/Hammer"; nullptr when none matches.
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform& ancestor) const;  // true for itself too

    // Re-parents under parent (nullptr: a root). keepWorldPose keeps the world position,
    // rotation and (as far as it can) scale; otherwise the local values stay.
    void SetParent(Transform* parent, bool keepWorldPose = true);

    // The latest change stamp of this transform and its ancestors: a write to any of them, or
    // a re-parenting, since a mark m gives a value above m. Walks the parent chain.
    std::uint64_t LastChange() const;
    // A mark for LastChange(): every change after this call stamps above it. Process-wide
    // and main-thread only in writing; setters only read the epoch.
    static std::uint64_t MarkChanges() { return epoch_.fetch_add(1, std::memory_order_relaxed); }

private:
    friend class World;
    void Detach();
    static std::uint64_t CurrentEpoch() { return epoch_.load(std::memory_order_relaxed); }
    void Touch() { changed_ = CurrentEpoch(); }

    static std::atomic<std::uint64_t> epoch_;

    SceneObject* owner_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Vec3 localPosition_{0.0f};
    Quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    Vec3 localScale_{1.0f};
    std::uint64_t changed_;  // the epoch of the last write (see MarkChanges)
};

}  // namespace engine
