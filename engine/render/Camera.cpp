/*
 * Builds the view and projection matrices from the camera's transform and lens fields, and
 * projects world points through them to pixels. Lens values out of range are clamped where they
 * are used, leaving the fields as set. The camera is registered with the Renderer while it is
 * enabled.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <glm/ext/matrix_clip_space.hpp>
#include <glm/ext/matrix_transform.hpp>

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/RenderCodecs.h"
#include "engine/render/Renderer.h"

namespace engine {

Mat4 Camera::ViewMatrix() const {
    const Transform& t = GetTransform();
    const Vec3 eye = t.Position();
    return glm::lookAtLH(eye, eye + t.Forward(), t.Up());
}

Mat4 Camera::ProjectionMatrix(float aspect) const {
    const float fov = std::clamp(fieldOfView, 1.0f, 179.0f) * kDegToRad;
    const float nearPlane = std::max(nearClip, 1e-4f);
    // The planes must stay apart, or the projection would divide by zero: nearClip 0.3 with
    // farClip 0.1 gives a far plane of 0.3003.
    const float farPlane = std::max(farClip, nearPlane * 1.001f);
    return glm::perspectiveLH_NO(fov, std::max(aspect, 1e-4f), nearPlane, farPlane);
}

Vec3 Camera::WorldToScreenPoint(const Vec3& world, const Vec2& screenSize) const {
    return ProjectionOnto(screenSize)(world);
}

Camera::ScreenProjection Camera::ProjectionOnto(const Vec2& screenSize) const {
    return {ViewMatrix(), ProjectionMatrix(screenSize.x / std::max(screenSize.y, 1.0f)), screenSize};
}

Vec3 Camera::ScreenProjection::operator()(const Vec3& world) const {
    const Vec4 viewPoint = view * Vec4(world, 1.0f);
    const Vec4 clip = projection * viewPoint;
    // w is zero level with the eye, so a tiny value keeps the division finite. Points behind keep
    // their negative w and come out mirrored; the sign of z tells them apart.
    const float w = std::abs(clip.w) > 1e-6f ? clip.w : 1e-6f;
    const Vec2 ndc(clip.x / w, clip.y / w);
    // Screen y runs downwards, so it is flipped: on 800 by 600, ndc (0, 1) lands at (400, 0).
    return Vec3((ndc.x * 0.5f + 0.5f) * screenSize.x, (0.5f - ndc.y * 0.5f) * screenSize.y, viewPoint.z);
}

void Camera::DeclareFields(FieldBuilder<Camera>& fields) {
    fields.Add("fieldOfView", &Camera::fieldOfView)
        .Add("nearClip", &Camera::nearClip)
        .Add("farClip", &Camera::farClip)
        .Add("depth", &Camera::depth)
        .Add("backgroundColor", &Camera::backgroundColor)
        .Add("sky", &Camera::sky)
        .Add("skyHorizon", &Camera::skyHorizon)
        .Add("skyTop", &Camera::skyTop)
        .Add("fog", &Camera::fog)
        .Add("fogStart", &Camera::fogStart)
        .Add("fogEnd", &Camera::fogEnd)
        .Add("fogColor", &Camera::fogColor)
        .Add("ambientColor", &Camera::ambientColor);
}

void Camera::OnEnable() {
    GetWorld().GetService<Renderer>().Add(*this);
}

void Camera::OnDisable() {
    if (auto* renderer = GetWorld().FindService<Renderer>()) renderer->Remove(*this);
}

}  // namespace engine
