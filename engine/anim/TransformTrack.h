#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/anim/AnimationCurve.h"
#include "engine/math/Vector.h"

namespace engine {

// A rotation at a time of a track, ready to blend: each key lies in the same hemisphere as
// the one before it, so the shorter way between neighbours is the way the track turns.
struct RotationKey {
    float time = 0.0f;  // seconds from the start of the clip
    Quat value{1.0f, 0.0f, 0.0f, 0.0f};
};

// Keyframed local position and rotation of one object, named by its path below the animated
// object ("Body/ArmR"; "" is the animated object itself). Rotation is keyed as Euler angles in
// degrees (x, y, z), so a swing may turn further than half a circle between two keys. The
// Euler curves are turned into quaternion keys once, when the track is built (BakeRotation),
// and playback blends between those: no angles and no sines on a frame.
struct TransformTrack {
    // Most that a sampled rotation strays from the Euler curves, in degrees.
    static constexpr float kRotationTolerance = 0.05f;

    std::string path;
    bool hasPosition = false;
    bool hasRotation = false;
    std::array<AnimationCurve, 3> position;  // x, y, z in metres, local to the parent
    std::array<AnimationCurve, 3> rotation;  // Euler x, y, z in degrees, local to the parent, as keyed
    // Made from `rotation` by BakeRotation, rising in time: a key at every Euler key, and more
    // between where blending two neighbours would stray from the curves by over the tolerance.
    std::vector<RotationKey> rotationKeys;

    // Call once the rotation curves are set, before the track is sampled.
    void BakeRotation();

    Vec3 PositionAt(float time) const;
    // From rotationKeys: the normalised blend of the two keys about time (the first and last
    // key's value outside them; identity without keys).
    Quat RotationAt(float time) const;
    // The same; hint is the index of the segment found last time (any value will do), looked
    // at first and then moved to this time's: playback that goes on from one frame to the
    // next finds its segment at once.
    Quat RotationAt(float time, std::size_t& hint) const;
    // Straight from the Euler curves, with their three angles: what the keys stand for.
    Quat EulerRotationAt(float time) const;
    float EndTime() const;
};

}  // namespace engine
