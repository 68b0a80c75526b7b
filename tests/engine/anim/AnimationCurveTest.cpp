#include <gtest/gtest.h>

#include "engine/anim/AnimationCurve.h"

namespace engine {
namespace {

// Values worked out by hand from the Hermite basis h00 = 2s^3 - 3s^2 + 1, h10 = s^3 - 2s^2 + s,
// h01 = -2s^3 + 3s^2, h11 = s^3 - s^2 with v = h00 v0 + h10 d m0 + h01 v1 + h11 d m1 (d: segment length).
struct CurveCase {
    const char* name;
    std::vector<Keyframe> keys;
    float time;
    float expected;
};

class CurveValues : public testing::TestWithParam<CurveCase> {};

TEST_P(CurveValues, MatchTheHandWorkedValue) {
    const CurveCase& c = GetParam();
    EXPECT_NEAR(AnimationCurve(c.keys).Evaluate(c.time), c.expected, 1e-5f) << c.name;
}

const std::vector<Keyframe> kFlat{{0, 0, 0, 0}, {1, 1, 0, 0}};
const std::vector<Keyframe> kSteep{{0, 0, 0, 4}, {1, 0, -4, 0}};
// Two-second segment with the ramp's own slope (2 per second) as tangents: a straight line.
const std::vector<Keyframe> kRamp{{2, 1, 2, 2}, {4, 5, 2, 2}};
const std::vector<Keyframe> kThree{{0, 0, 0, 2}, {0.5f, 1, 2, -2}, {1, 0, 0, 0}};

INSTANTIATE_TEST_SUITE_P(
    Hermite, CurveValues,
    testing::Values(
        CurveCase{"at the first key", kFlat, 0.0f, 0.0f}, CurveCase{"at the last key", kFlat, 1.0f, 1.0f},
        CurveCase{"flat tangents, midpoint", kFlat, 0.5f, 0.5f},
        CurveCase{"flat tangents ease in: h01(0.25)", kFlat, 0.25f, 0.15625f},
        CurveCase{"flat tangents ease out: h00(0.75)+h01(0.75)", kFlat, 0.75f, 0.84375f},
        CurveCase{"steep tangents lift a hump: 0.125*4 + 0.125*4", kSteep, 0.5f, 1.0f},
        CurveCase{"steep tangents at a quarter: 0.140625*4 + 0.046875*4", kSteep, 0.25f, 0.75f},
        CurveCase{"tangents scale with the segment length", kRamp, 2.5f, 2.0f},
        CurveCase{"a ramp stays straight", kRamp, 3.5f, 4.0f},
        CurveCase{"the middle key of three", kThree, 0.5f, 1.0f},
        CurveCase{"second segment: 0.5 + 0.125*0.5*(-2)", kThree, 0.75f, 0.375f},
        CurveCase{"before the first key holds its value", kRamp, 0.0f, 1.0f},
        CurveCase{"after the last key holds its value", kRamp, 9.0f, 5.0f},
        CurveCase{"a single key is a constant", {{1, 7, 3, 3}}, 0.2f, 7.0f},
        CurveCase{"no keys is zero", {}, 0.5f, 0.0f},
        CurveCase{"keys given out of order are sorted", {{1, 1, 0, 0}, {0, 0, 0, 0}}, 0.25f, 0.15625f}));

TEST(AnimationCurve, FillTangentsGivesEachModeItsSlopes) {
    const std::vector<Keyframe> keys{{0, 0}, {1, 2}, {3, 2}};
    AnimationCurve smooth(keys);
    smooth.FillTangents(TangentMode::Smooth);
    EXPECT_FLOAT_EQ(smooth.Keys()[0].outTangent, 0.0f);
    EXPECT_FLOAT_EQ(smooth.Keys()[1].inTangent, 2.0f / 3.0f);  // (2 - 0) / (3 - 0)
    EXPECT_FLOAT_EQ(smooth.Keys()[1].outTangent, 2.0f / 3.0f);
    EXPECT_FLOAT_EQ(smooth.Keys()[2].inTangent, 0.0f);

    AnimationCurve linear(keys);
    linear.FillTangents(TangentMode::Linear);
    EXPECT_FLOAT_EQ(linear.Keys()[0].outTangent, 2.0f);
    EXPECT_FLOAT_EQ(linear.Keys()[1].inTangent, 2.0f);
    EXPECT_FLOAT_EQ(linear.Keys()[1].outTangent, 0.0f);
    EXPECT_NEAR(linear.Evaluate(0.5f), 1.0f, 1e-6f);

    // Keys flagged as given keep their tangents.
    AnimationCurve kept({{0, 0, 5, 5}, {1, 1, 9, 9}});
    kept.FillTangents(TangentMode::Flat, {true, false});
    EXPECT_FLOAT_EQ(kept.Keys()[0].outTangent, 5.0f);
    EXPECT_FLOAT_EQ(kept.Keys()[1].inTangent, 0.0f);
}

TEST(AnimationCurve, KeysOfOneTimeMakeAJump) {
    AnimationCurve curve({{0, 0}, {1, 0}, {1, 5}, {2, 5}});
    EXPECT_FLOAT_EQ(curve.Evaluate(0.999f), 0.0f);
    EXPECT_FLOAT_EQ(curve.Evaluate(1.0f), 5.0f);
    curve.AddKey({1, 9});  // after the keys of the same time
    EXPECT_FLOAT_EQ(curve.Evaluate(1.5f), 9.0f + (5.0f - 9.0f) * 0.5f);
}

}  // namespace
}  // namespace engine
