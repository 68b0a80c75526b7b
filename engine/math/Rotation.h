#pragma once

#include "engine/math/Vector.h"

// Rotation conventions of the game's world, in one place:
// - left-handed axes: x right, y up, z forward; an object's forward is its local +z;
// - a positive rotation about +y turns +z towards +x (the standard rotation formulas apply unchanged);
// - Euler angles (x, y, z) are in degrees and applied about z, then x, then y: R = Ry * Rx * Rz.
namespace engine {

Quat AngleAxis(float degrees, const Vec3& axis);

// Rotation from Euler angles in degrees (x, y, z), applied z first, then x, then y.
Quat Euler(const Vec3& degrees);
inline Quat Euler(float x, float y, float z) {
    return Euler(Vec3{x, y, z});
}

// Euler angles in degrees, each in [0, 360), such that Euler(ToEuler(q)) == q.
Vec3 ToEuler(const Quat& rotation);

// The rotation whose forward (+z) points along forward and whose up is as close to up as it can be.
// A zero forward gives the identity; a forward parallel to up picks any valid up.
Quat LookRotation(const Vec3& forward, const Vec3& up = kVecUp);

// Normalised linear interpolation along the shorter arc, t clamped to [0, 1].
Quat Nlerp(const Quat& a, const Quat& b, float t);

// Rotates from a towards b by at most maxDegrees.
Quat RotateTowards(const Quat& a, const Quat& b, float maxDegrees);

// Angle between two rotations in degrees, in [0, 180].
float AngleBetween(const Quat& a, const Quat& b);

// AngleBetween(a, b) > degrees, the same answer, mostly without the arc tangent: away from the
// limit the ratio of the relative rotation's sine to its cosine decides. For tests by the
// thousand against one limit (the bake of a rotation curve).
class AngleLimit {
public:
    explicit AngleLimit(float degrees);
    bool ExceededBy(const Quat& a, const Quat& b) const;

private:
    float degrees_;
    float halfTangent_;  // tan of half the limit
};

// a + (b - a) * t, t clamped to [0, 1].
Vec3 Lerp(const Vec3& a, const Vec3& b, float t);

inline Vec3 Forward(const Quat& rotation) {
    return rotation * kVecForward;
}
inline Vec3 Up(const Quat& rotation) {
    return rotation * kVecUp;
}
inline Vec3 Right(const Quat& rotation) {
    return rotation * kVecRight;
}

// The yaw in degrees of a direction on the ground plane: 0 for +z, 90 for +x.
float YawOf(const Vec3& direction);

}  // namespace engine
