/*
 * Prepares what a frame needs from the scene: the camera's axes, matrices and frustum planes, and
 * the lights chosen for it. Of builds the planes that SphereVisible later tests bounding spheres
 * against. Gather reduces the light list to one directional light and the nearest point lights.
 */
#include "engine/render/FrameView.h"

#include <algorithm>

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"

namespace engine {

FrameView FrameView::Of(const Camera& camera, float aspect) {
    FrameView v;
    // Only the address is kept, so the camera must outlive the view.
    v.camera = &camera;
    const Transform& t = camera.GetTransform();
    v.position = t.Position();
    v.right = t.Right();
    v.up = t.Up();
    v.forward = t.Forward();
    v.view = camera.ViewMatrix();
    v.projection = camera.ProjectionMatrix(aspect);
    v.viewProj = v.projection * v.view;
    // glm indexes matrices by column; after transposing, m[i] is row i of viewProj.
    const Mat4 m = glm::transpose(v.viewProj);
    // A point is inside when -w <= x <= w in clip space, and likewise for y and z. Each inequality
    // gives one plane with its normal pointing inwards: left, right, bottom, top, near, far. The
    // near plane is m[3] + m[2] because depth runs from -1 to 1.
    v.planes[0] = m[3] + m[0];
    v.planes[1] = m[3] - m[0];
    v.planes[2] = m[3] + m[1];
    v.planes[3] = m[3] - m[1];
    v.planes[4] = m[3] + m[2];
    v.planes[5] = m[3] - m[2];
    // Unit normals make the plane equation yield metres, which SphereVisible compares with a
    // radius.
    for (Vec4& p : v.planes) p /= glm::length(Vec3(p));
    return v;
}

bool FrameView::SphereVisible(const Vec3& centre, float radius) const {
    for (const Vec4& p : planes) {
        // With radius 2, a centre 1.5 m outside a plane still counts as visible and one 3 m
        // outside does not. A sphere near a frustum corner can pass all six tests while being out
        // of view, which costs a draw but hides nothing.
        if (glm::dot(Vec3(p), centre) + p.w < -radius) return false;
    }
    return true;
}

FrameLights FrameLights::Gather(const std::vector<Light*>& lights, const Vec3& ambient, const Vec3& eye) {
    FrameLights out;
    out.ambient = ambient;
    std::vector<const Light*> points;
    bool haveSun = false;
    for (const Light* light : lights) {
        if (light->intensity <= 0.0f) continue;
        if (light->type == LightType::Directional) {
            // The first directional light with positive intensity wins, so list order matters;
            // further ones are ignored.
            if (haveSun) continue;
            haveSun = true;
            // Negated, so it points from the surface towards the light.
            out.direction = -light->GetTransform().Forward();
            out.color = Vec3(light->color) * light->intensity;
        } else {
            points.push_back(light);
        }
    }
    // Nearest to the eye first, so the cut at kMaxPointLights drops the farthest lights.
    std::sort(points.begin(), points.end(), [&](const Light* a, const Light* b) {
        return glm::length(a->GetTransform().Position() - eye) <
               glm::length(b->GetTransform().Position() - eye);
    });
    out.pointCount = static_cast<int>(std::min<std::size_t>(points.size(), kMaxPointLights));
    for (int i = 0; i < out.pointCount; ++i) {
        const Light& l = *points[static_cast<std::size_t>(i)];
        // The range travels in w and is kept above zero.
        out.pointPos[i] = Vec4(l.GetTransform().Position(), std::max(l.range, 0.001f));
        out.pointColor[i] = Vec3(l.color) * l.intensity;
    }
    return out;
}

}  // namespace engine
