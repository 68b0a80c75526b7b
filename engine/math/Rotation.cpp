#include "engine/math/Rotation.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Scalar.h"

namespace engine {

Quat AngleAxis(float degrees, const Vec3& axis) {
    return glm::angleAxis(degrees * kDegToRad, glm::normalize(axis));
}

Quat Euler(const Vec3& degrees) {
    return AngleAxis(degrees.y, kVecUp) * AngleAxis(degrees.x, kVecRight) * AngleAxis(degrees.z, kVecForward);
}

Vec3 ToEuler(const Quat& rotation) {
    // Decompose R = Ry(y) * Rx(x) * Rz(z). With this order the matrix element m[2][1]
    // (row 1, column 2 in row-major terms) is -sin(x).
    const Mat3 m = glm::mat3_cast(glm::normalize(rotation));
    // glm is column-major: m[c][r].
    const float sinX = Clamp(-m[2][1], -1.0f, 1.0f);
    float x = std::asin(sinX);
    float y = 0.0f;
    float z = 0.0f;
    if (std::fabs(sinX) < 0.99999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Gimbal lock (x = ±90): only y ∓ z is defined; fold it all into y.
        y = std::atan2(sinX * m[1][0], m[0][0]);
    }
    auto wrap = [](float radians) { return Repeat(radians * kRadToDeg, 360.0f); };
    Vec3 result{wrap(x), wrap(y), wrap(z)};
    for (int i = 0; i < 3; ++i) {
        if (result[i] >= 360.0f) result[i] = 0.0f;
    }
    return result;
}

Quat LookRotation(const Vec3& forward, const Vec3& up) {
    const float length = glm::length(forward);
    if (length < 1e-6f) return kQuatIdentity;
    const Vec3 f = forward / length;
    Vec3 r = glm::cross(up, f);
    if (glm::length(r) < 1e-6f) {
        // Forward is parallel to up: pick any perpendicular right.
        r = glm::cross(std::fabs(f.x) < 0.9f ? kVecRight : kVecForward, f);
        r = glm::cross(f, r);
    }
    r = glm::normalize(r);
    const Vec3 u = glm::cross(f, r);
    Mat3 basis;
    basis[0] = r;  // local +x
    basis[1] = u;  // local +y
    basis[2] = f;  // local +z
    return glm::normalize(glm::quat_cast(basis));
}

Quat Nlerp(const Quat& a, const Quat& b, float t) {
    t = Clamp01(t);
    Quat target = glm::dot(a, b) < 0.0f ? -b : b;
    Quat result{a.w + (target.w - a.w) * t, a.x + (target.x - a.x) * t, a.y + (target.y - a.y) * t,
                a.z + (target.z - a.z) * t};
    return glm::normalize(result);
}

namespace {

// The sine and the cosine of half the angle between two rotations (both >= 0).
struct HalfAngle {
    float sine;
    float cosine;
};
HalfAngle HalfAngleBetween(const Quat& a, const Quat& b) {
    const Quat relative = glm::inverse(glm::normalize(a)) * glm::normalize(b);
    return {glm::length(Vec3{relative.x, relative.y, relative.z}), std::fabs(relative.w)};
}

float Degrees(const HalfAngle& half) {
    // atan2 of the relative rotation stays accurate near 0, where acos of a dot product does not.
    return 2.0f * std::atan2(half.sine, half.cosine) * kRadToDeg;
}

}  // namespace

float AngleBetween(const Quat& a, const Quat& b) {
    return Degrees(HalfAngleBetween(a, b));
}

AngleLimit::AngleLimit(float degrees)
    : degrees_(degrees), halfTangent_(std::tan(degrees * 0.5f * kDegToRad)) {}

bool AngleLimit::ExceededBy(const Quat& a, const Quat& b) const {
    const HalfAngle half = HalfAngleBetween(a, b);
    // A percent off the limit is far beyond any rounding of the arc tangent; nearer, it decides.
    if (half.sine < half.cosine * halfTangent_ * 0.99f) return false;
    if (half.sine > half.cosine * halfTangent_ * 1.01f) return true;
    return Degrees(half) > degrees_;
}

Quat RotateTowards(const Quat& a, const Quat& b, float maxDegrees) {
    const float angle = AngleBetween(a, b);
    if (angle <= maxDegrees || angle < 1e-4f) return b;
    return glm::slerp(a, glm::dot(a, b) < 0.0f ? -b : b, maxDegrees / angle);
}

Vec3 Lerp(const Vec3& a, const Vec3& b, float t) {
    return a + (b - a) * Clamp01(t);
}

float YawOf(const Vec3& direction) {
    return std::atan2(direction.x, direction.z) * kRadToDeg;
}

}  // namespace engine
