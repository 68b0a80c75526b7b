/*
 * Checks how transforms convert between local and world space, how reparenting treats the pose,
 * and that a cycle of parents is refused. The fixture puts the parent at (1, 2, 3), turned 90
 * degrees about y and scaled by 2, with the child still unparented 2 units further along z.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/math/Rotation.h"

namespace engine {
namespace {

void ExpectNear(const Vec3& actual, const Vec3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

class TransformTest : public ::testing::Test {
protected:
    World world;
    // These references come from the world, so it must be declared, and thus built, before them.
    SceneObject& parent = world.CreateObject("Parent");
    SceneObject& child = world.CreateObject("Child");
    void SetUp() override {
        parent.GetTransform().SetPosition({1, 2, 3});
        parent.GetTransform().SetRotation(Euler(0, 90, 0));
        parent.GetTransform().SetLocalScale({2, 2, 2});
        child.GetTransform().SetPosition({1, 2, 5});
    }
};

TEST_F(TransformTest, ReparentingKeepsTheWorldPoseByDefault) {
    child.GetTransform().SetParent(&parent.GetTransform());
    ExpectNear(child.GetTransform().Position(), {1, 2, 5});
    // 2 m along +z is -1 along the parent's x, at the parent's scale of 2.
    ExpectNear(child.GetTransform().LocalPosition(), {-1, 0, 0});
    ExpectNear(child.GetTransform().Forward(), kVecForward);
    ExpectNear(child.GetTransform().LossyScale(), kVecOne);
}

TEST_F(TransformTest, ReparentingCanKeepTheLocalPoseInstead) {
    child.GetTransform().SetParent(&parent.GetTransform(), false);
    ExpectNear(child.GetTransform().LocalPosition(), {1, 2, 5});
    // By hand: (1, 2, 5) scales to (2, 4, 10), turns to (10, 4, -2), and moves by the parent's
    // position to (11, 6, 1).
    ExpectNear(child.GetTransform().Position(), parent.GetTransform().TransformPoint({1, 2, 5}));
    ExpectNear(child.GetTransform().Forward(), kVecRight);
}

TEST_F(TransformTest, TransformPointAndItsInverseAgree) {
    const Vec3 local{0.3f, -1.0f, 2.5f};
    ExpectNear(parent.GetTransform().InverseTransformPoint(parent.GetTransform().TransformPoint(local)),
               local);
    const Mat4 m = parent.GetTransform().LocalToWorld();
    // The w of 1 makes the matrix apply its translation as well.
    ExpectNear(Vec3(m * Vec4(local, 1.0f)), parent.GetTransform().TransformPoint(local));
}

TEST_F(TransformTest, AnObjectCannotBecomeItsOwnAncestor) {
    child.GetTransform().SetParent(&parent.GetTransform());
    EXPECT_THROW(parent.GetTransform().SetParent(&child.GetTransform()), std::logic_error);
}

}  // namespace
}  // namespace engine
