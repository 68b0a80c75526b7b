/*
 * Keeps an object at an offset from a target and turned towards a point near it. Start places it
 * there at once through Snap, then LateUpdate closes the gap frame by frame, with velocity_ as the
 * damping state both share. Enabling and disabling add it to and remove it from the world's
 * Renderer.
 */
#include "engine/render/CameraFollow.h"

#include "engine/core/Fields.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/Rotation.h"
#include "engine/math/Scalar.h"
#include "engine/render/RenderCodecs.h"
#include "engine/render/Renderer.h"

namespace engine {

void CameraFollow::Snap() {
    Transform* followed = target.Get();
    if (followed == nullptr) return;
    // Speed left from before a jump must not push the camera off its new place on the next
    // LateUpdate.
    velocity_ = Vec3(0.0f);
    const Vec3 position = followed->Position() + offset;
    GetTransform().SetPositionAndRotation(position,
                                          LookRotation(followed->Position() + lookOffset - position));
}

void CameraFollow::OnEnable() {
    GetWorld().GetService<Renderer>().Add(*this);
}

void CameraFollow::OnDisable() {
    // The null check lets the component be disabled in a world that has no Renderer.
    if (auto* renderer = GetWorld().FindService<Renderer>()) renderer->Remove(*this);
}

void CameraFollow::Start() {
    Snap();
}

void CameraFollow::LateUpdate() {
    Transform* followed = target.Get();
    if (followed == nullptr) return;
    const float dt = GetWorld().GetTime().deltaTime;
    // A target at (10, 0, 5) with the default offset gives the goal (10, 7, -3).
    const Vec3 goal = followed->Position() + offset;
    Vec3 position = GetTransform().Position();
    if (smoothTime <= 0.0f) {
        position = goal;
    } else {
        for (int axis = 0; axis < 3; ++axis) {
            position[axis] = SmoothDamp(position[axis], goal[axis], velocity_[axis], smoothTime, dt);
        }
    }
    // Look from where the camera is, so the target stays centred while the camera catches up.
    GetTransform().SetPositionAndRotation(position,
                                          LookRotation(followed->Position() + lookOffset - position));
}

void CameraFollow::DeclareFields(FieldBuilder<CameraFollow>& fields) {
    fields.Add("target", &CameraFollow::target)
        .Add("offset", &CameraFollow::offset)
        .Add("lookOffset", &CameraFollow::lookOffset)
        .Add("smoothTime", &CameraFollow::smoothTime, engine::kSeconds)
        .Add("silhouette", &CameraFollow::silhouette);
}

}  // namespace engine
