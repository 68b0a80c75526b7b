#pragma once

#include <string_view>
#include <vector>

#include "engine/core/InstanceId.h"
#include "engine/math/Vector.h"

namespace engine {

class SceneObject;

// Position, rotation and scale of a scene object, relative to its parent, and the hierarchy.
// World values are derived from the chain of parents on every read.
class Transform {
public:
    explicit Transform(SceneObject& owner) : owner_(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    SceneObject& Owner() const { return *owner_; }
    // The owner's id: a transform lives and dies with its object.
    InstanceId Id() const;

    const Vec3& LocalPosition() const { return localPosition_; }
    const Quat& LocalRotation() const { return localRotation_; }
    const Vec3& LocalScale() const { return localScale_; }
    void SetLocalPosition(const Vec3& position) { localPosition_ = position; }
    void SetLocalRotation(const Quat& rotation);
    void SetLocalScale(const Vec3& scale) { localScale_ = scale; }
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

private:
    friend class World;
    void Detach();

    SceneObject* owner_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Vec3 localPosition_{0.0f};
    Quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    Vec3 localScale_{1.0f};
};

}  // namespace engine
