/*
 * Samples a track at a given time by evaluating its curves axis by axis and joining the three
 * results.
 */
#include "engine/anim/TransformTrack.h"

#include <algorithm>

#include "engine/math/Rotation.h"

namespace engine {

Vec3 TransformTrack::PositionAt(float time) const {
    return {position[0].Evaluate(time), position[1].Evaluate(time), position[2].Evaluate(time)};
}

Quat TransformTrack::RotationAt(float time) const {
    return Euler(rotation[0].Evaluate(time), rotation[1].Evaluate(time), rotation[2].Evaluate(time));
}

// The latest end among all six curves: 1.5 for position and 2.0 for rotation give 2.0.
float TransformTrack::EndTime() const {
    float end = 0.0f;
    for (const auto* curves : {&position, &rotation}) {
        for (const AnimationCurve& curve : *curves) end = std::max(end, curve.EndTime());
    }
    return end;
}

}  // namespace engine
