#pragma once

#include <vector>

#include "engine/math/Vector.h"

namespace engine {

class Camera;
class Light;

// The main camera's view of one frame: matrices, axes and the frustum's planes.
struct FrameView {
    Mat4 view{1.0f};
    Mat4 projection{1.0f};
    Mat4 viewProj{1.0f};
    Vec3 position{0.0f};
    Vec3 right{1, 0, 0};
    Vec3 up{0, 1, 0};
    Vec3 forward{0, 0, 1};
    Vec4 planes[6];
    const Camera* camera = nullptr;

    // aspect = width / height of the view.
    static FrameView Of(const Camera& camera, float aspect);
    // False when the sphere (world centre, radius in metres) lies wholly outside the frustum.
    bool SphereVisible(const Vec3& centre, float radius) const;
};

// The lights every lit surface of the frame takes: the first directional light with some
// intensity, the ambient, and the point lights nearest to the eye.
struct FrameLights {
    static constexpr int kMaxPointLights = 4;

    Vec3 direction{0.0f, 1.0f, 0.0f};  // towards the light
    Vec3 color{0.0f};
    Vec3 ambient{0.3f};
    int pointCount = 0;
    Vec4 pointPos[kMaxPointLights];    // xyz, range in metres
    Vec3 pointColor[kMaxPointLights];  // colour * intensity

    static FrameLights Gather(const std::vector<Light*>& lights, const Vec3& ambient, const Vec3& eye);
};

}  // namespace engine
