#include "engine/anim/TransformTrack.h"

#include <algorithm>

#include "engine/math/Rotation.h"

namespace engine {

Vec3 TransformTrack::PositionAt(float time) const {
    return {position[0].Evaluate(time), position[1].Evaluate(time), position[2].Evaluate(time)};
}

Quat TransformTrack::RotationAt(float time) const {
    // Euler() to the last bit, without normalizing its three constant axes on every key read.
    const Quat y = glm::angleAxis(rotation[1].Evaluate(time) * kDegToRad, kVecUp);
    const Quat x = glm::angleAxis(rotation[0].Evaluate(time) * kDegToRad, kVecRight);
    const Quat z = glm::angleAxis(rotation[2].Evaluate(time) * kDegToRad, kVecForward);
    return y * x * z;
}

float TransformTrack::EndTime() const {
    float end = 0.0f;
    for (const auto* curves : {&position, &rotation}) {
        for (const AnimationCurve& curve : *curves) end = std::max(end, curve.EndTime());
    }
    return end;
}

}  // namespace engine
