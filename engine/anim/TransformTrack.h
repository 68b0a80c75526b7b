#pragma once

#include <array>
#include <string>

#include "engine/anim/AnimationCurve.h"
#include "engine/math/Vector.h"

namespace engine {

// Keyframed local position and rotation of one object, named by its path below the animated
// object ("Body/ArmR"; "" is the animated object itself). Rotation is keyed as Euler angles in
// degrees (x, y, z), so a swing may turn further than half a circle between two keys.
struct TransformTrack {
    std::string path;
    bool hasPosition = false;
    bool hasRotation = false;
    std::array<AnimationCurve, 3> position;  // x, y, z in metres, local to the parent
    std::array<AnimationCurve, 3> rotation;  // Euler x, y, z in degrees, local to the parent

    Vec3 PositionAt(float time) const;
    Quat RotationAt(float time) const;
    float EndTime() const;
};

}  // namespace engine
