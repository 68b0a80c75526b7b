/*
 * Checks the scalar helpers for clamping, angle wrap-around and damping over time. The damping
 * tests run a frame loop at 60 steps a second, feeding each result back in along with a velocity
 * that the helper updates by reference, so both variables must live across frames and be reset
 * together before a new run.
 */
#include <gtest/gtest.h>

#include "engine/math/Scalar.h"

namespace engine {
namespace {

TEST(Scalar, LerpClampsT) {
    EXPECT_FLOAT_EQ(Lerp(2, 4, 0.5f), 3);
    EXPECT_FLOAT_EQ(Lerp(2, 4, -1), 2);
    EXPECT_FLOAT_EQ(Lerp(2, 4, 7), 4);
}

TEST(Scalar, DeltaAngleIsTheShortestSignedDifference) {
    struct Case {
        float from, to, expected;
    };
    // A half turn comes out as +180, not -180, and whole turns drop out: 0 to 540 is 540 - 360 =
    // 180.
    for (const Case& c : {Case{10, 30, 20}, Case{170, -170, 20}, Case{-170, 170, -20}, Case{0, 180, 180},
                          Case{350, 10, 20}, Case{0, 540, 180}}) {
        EXPECT_NEAR(DeltaAngle(c.from, c.to), c.expected, 1e-4f) << c.from << " -> " << c.to;
    }
}

TEST(Scalar, SmoothDampAngleCrossesTheSeamTheShortWay) {
    float angle = 170.0f;
    float velocity = 0.0f;
    float previous = angle;
    for (int frame = 0; frame < 120; ++frame) {
        angle = SmoothDampAngle(angle, -170.0f, velocity, 0.1f, 1.0f / 60.0f);
        // Moving up through 180 (the 20-degree way), never down through 0 (the 340-degree way).
        EXPECT_GE(angle, previous - 1e-3f);
        previous = angle;
    }
    EXPECT_NEAR(DeltaAngle(angle, -170.0f), 0.0f, 0.01f);
    // The angle is not wrapped back: starting at 170 and moving 20 up ends at 190, which is the
    // same heading as -170.
    EXPECT_NEAR(angle, 190.0f, 0.01f);
}

TEST(Scalar, SmoothDampReachesTheTargetWithoutOvershoot) {
    float value = 0.0f;
    float velocity = 0.0f;
    float time = 0.0f;
    while (time < 1.0f) {
        value = SmoothDamp(value, 10.0f, velocity, 0.2f, 1.0f / 60.0f);
        EXPECT_LE(value, 10.0f);
        time += 1.0f / 60.0f;
    }
    // One second is five times the 0.2 smoothing time, enough to come within 0.5 percent of the
    // gap. The second run allows the same share, 5 in 1000.
    EXPECT_NEAR(value, 10.0f, 0.05f);
    // No speed limit: a larger gap is closed in the same time.
    value = 0.0f;
    velocity = 0.0f;
    for (int i = 0; i < 60; ++i) value = SmoothDamp(value, 1000.0f, velocity, 0.2f, 1.0f / 60.0f);
    EXPECT_NEAR(value, 1000.0f, 5.0f);
}

TEST(Scalar, MoveTowardsNeverPassesTheTarget) {
    EXPECT_FLOAT_EQ(MoveTowards(0, 1, 0.3f), 0.3f);
    EXPECT_FLOAT_EQ(MoveTowards(0, 1, 3), 1);
    EXPECT_FLOAT_EQ(MoveTowards(1, -1, 0.5f), 0.5f);
}

}  // namespace
}  // namespace engine
