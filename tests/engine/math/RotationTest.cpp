/*
 * Pins down the rotation conventions: Euler angles in degrees, their signs and order, the way back
 * from a quaternion, look rotations, blending and the angle limit. Results are mostly compared as
 * rotated vectors or as the angle between two rotations, because different Euler triples, and a
 * quaternion and its negative, can stand for the same rotation.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/Rotation.h"
#include "engine/math/Scalar.h"

namespace engine {
namespace {

void ExpectNear(const Vec3& actual, const Vec3& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST(Rotation, PositiveYawTurnsForwardTowardsRight) {
    ExpectNear(Euler(0, 90, 0) * kVecForward, kVecRight);
    ExpectNear(Euler(0, -90, 0) * kVecForward, -kVecRight);
}

TEST(Rotation, PositivePitchTiltsForwardDown) {
    ExpectNear(Euler(90, 0, 0) * kVecForward, -kVecUp);
}

TEST(Rotation, EulerAppliesZThenXThenY) {
    // Written out by hand: R = Ry(40) * Rx(0) * Rz(-90) for Euler (0, 40, -90).
    const float y = 40.0f * kDegToRad;
    const float z = -90.0f * kDegToRad;
    // The third column is where forward goes: about (0.64, 0, 0.77) for 40 degrees, turned towards
    // right.
    const Mat3 ry{{std::cos(y), 0, -std::sin(y)}, {0, 1, 0}, {std::sin(y), 0, std::cos(y)}};  // columns
    const Mat3 rz{{std::cos(z), std::sin(z), 0}, {-std::sin(z), std::cos(z), 0}, {0, 0, 1}};
    // Rx(0) is the identity and is left out. The rightmost matrix acts first, so the roll comes
    // before the yaw.
    const Mat3 byHand = ry * rz;
    const Quat q = Euler(0, 40, -90);
    for (const Vec3& v : {kVecRight, kVecUp, kVecForward, Vec3{0.3f, -0.5f, 0.8f}})
        ExpectNear(q * v, byHand * v);
}

TEST(Rotation, ToEulerRoundTripsAcrossTheSphere) {
    // Pitch stops at 80 either way, short of the poles, which have their own test below.
    for (float x = -80; x <= 80; x += 20) {
        for (float y = -170; y <= 180; y += 35) {
            for (float z = -170; z <= 180; z += 50) {
                const Quat q = Euler(x, y, z);
                const Quat back = Euler(ToEuler(q));
                EXPECT_LT(AngleBetween(q, back), 0.05f) << x << " " << y << " " << z;
            }
        }
    }
}

TEST(Rotation, ToEulerAtGimbalLockStillRebuildsTheRotation) {
    for (float x : {90.0f, -90.0f}) {
        // At a pitch of 90 or -90, yaw and roll turn about the same axis, so 30 and 20 cannot be
        // told apart again. Only the rebuilt rotation can be compared.
        const Quat q = Euler(x, 30, 20);
        EXPECT_LT(AngleBetween(q, Euler(ToEuler(q))), 0.1f) << x;
    }
}

TEST(Rotation, LookRotationPointsForwardAlongTheDirection) {
    for (const Vec3& direction : {Vec3{1, 0, 0}, Vec3{0, 0, -1}, Vec3{1, 1, 1}, Vec3{-3, 0.5f, 2}}) {
        const Quat q = LookRotation(direction);
        ExpectNear(q * kVecForward, glm::normalize(direction));
        EXPECT_GT((q * kVecUp).y, 0.0f) << "up stays up";
    }
    EXPECT_NEAR(YawOf(LookRotation({1, 0, 0}) * kVecForward), 90.0f, 1e-3f);
}

TEST(Rotation, LookRotationDegenerateCasesGiveValidRotations) {
    EXPECT_LT(AngleBetween(LookRotation(kVecZero), kQuatIdentity), 1e-3f);
    // Looking straight up leaves the up direction no help in choosing a roll, so only forward is
    // checked.
    ExpectNear(LookRotation(kVecUp) * kVecForward, kVecUp);
}

TEST(Rotation, NlerpTakesTheShorterArcAndClampsT) {
    // The two yaws are 20 degrees apart through 180, and 340 the other way.
    const Quat a = Euler(0, 170, 0);
    const Quat b = Euler(0, -170, 0);
    // Halfway along the short arc is 180, not 0.
    ExpectNear(Nlerp(a, b, 0.5f) * kVecForward, -kVecForward);
    // Values of t outside 0 to 1 stop at the nearer end instead of turning further.
    EXPECT_LT(AngleBetween(Nlerp(a, b, 2.0f), b), 1e-3f);
    EXPECT_LT(AngleBetween(Nlerp(a, b, -1.0f), a), 1e-3f);
}

// The bake of every rotation curve asks this thousands of times: it must answer as the angle
// does, right at the limit too, where only the arc tangent can tell.
TEST(Rotation, AngleLimitAnswersAsTheAngleDoesEvenAtTheLimit) {
    const Quat from = Euler(10, -40, 25);
    for (const float limit : {0.05f, 1.0f, 30.0f, 179.0f}) {
        const AngleLimit angleLimit(limit);
        for (const Vec3& axis : {Vec3{0, 1, 0}, Vec3{1, 0, 0}, glm::normalize(Vec3{1, 2, -3})}) {
            const auto expectSame = [&](float degrees) {
                // Multiplying on the right turns from by exactly this angle about the axis, apart
                // from rounding. That rounding is why the expected answer comes from AngleBetween
                // and not from degrees.
                const Quat to = from * glm::angleAxis(degrees * kDegToRad, axis);
                EXPECT_EQ(angleLimit.ExceededBy(from, to), AngleBetween(from, to) > limit)
                    << limit << " " << degrees;
                EXPECT_EQ(angleLimit.ExceededBy(from, -to), AngleBetween(from, -to) > limit) << "either sign";
            };
            // Every float for a stretch either side of the limit, and far from it.
            float below = limit;
            float above = limit;
            for (int i = 0; i < 300; ++i) {
                // The argument also moves the variable on, so 300 neighbouring floats are tried on
                // each side of the limit.
                expectSame(below = std::nextafter(below, 0.0f));
                expectSame(above = std::nextafter(above, 180.0f));
            }
            // Twice 179 is 358, the same turn as 2 degrees the other way, so a doubled limit is
            // not always exceeded.
            for (const float degrees :
                 {0.0f, limit * 0.5f, limit * 0.995f, limit * 1.005f, limit * 2.0f, 180.0f})
                expectSame(degrees);
        }
    }
}

}  // namespace
}  // namespace engine
