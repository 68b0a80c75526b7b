/*
 * Checks how a parent and child transform share world and local poses, and how changes are
 * stamped. The fixture builds a turned, moved and scaled parent and a separate child, so a mistake
 * in position, rotation or scale shows up in the numbers. The tests attach the child in both
 * modes, convert points each way, refuse a cycle, and finally run a list of writes against marks
 * taken from a change counter.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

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
    // The world is declared first because both references are initialised from it, and members are
    // built in declaration order.
    SceneObject& parent = world.CreateObject("Parent");
    SceneObject& child = world.CreateObject("Child");
    void SetUp() override {
        parent.GetTransform().SetPosition({1, 2, 3});
        parent.GetTransform().SetRotation(Euler(0, 90, 0));
        parent.GetTransform().SetLocalScale({2, 2, 2});
        // Neither object has a parent yet, so these are world positions. The child ends up 2 along
        // +z from the parent.
        child.GetTransform().SetPosition({1, 2, 5});
    }
};

TEST_F(TransformTest, ReparentingKeepsTheWorldPoseByDefault) {
    child.GetTransform().SetParent(&parent.GetTransform());
    ExpectNear(child.GetTransform().Position(), {1, 2, 5});
    // 2 m along +z is -1 along the parent's x, at the parent's scale of 2.
    ExpectNear(child.GetTransform().LocalPosition(), {-1, 0, 0});
    ExpectNear(child.GetTransform().Forward(), kVecForward);
    // The parent's scale of 2 must be undone in the child's local scale, or the child would double
    // in size when attached.
    ExpectNear(child.GetTransform().LossyScale(), kVecOne);
}

TEST_F(TransformTest, ReparentingCanKeepTheLocalPoseInstead) {
    child.GetTransform().SetParent(&parent.GetTransform(), false);
    ExpectNear(child.GetTransform().LocalPosition(), {1, 2, 5});
    // Worked through, (1, 2, 5) scales to (2, 4, 10), the quarter turn makes it (10, 4, -2), and
    // adding the parent's position gives (11, 6, 1).
    ExpectNear(child.GetTransform().Position(), parent.GetTransform().TransformPoint({1, 2, 5}));
    ExpectNear(child.GetTransform().Forward(), kVecRight);
}

TEST_F(TransformTest, TransformPointAndItsInverseAgree) {
    const Vec3 local{0.3f, -1.0f, 2.5f};
    ExpectNear(parent.GetTransform().InverseTransformPoint(parent.GetTransform().TransformPoint(local)),
               local);
    const Mat4 m = parent.GetTransform().LocalToWorld();
    // The w of 1 lets the matrix's translation apply. With 0 the point would be treated as a
    // direction and miss the parent's position.
    ExpectNear(Vec3(m * Vec4(local, 1.0f)), parent.GetTransform().TransformPoint(local));
}

TEST_F(TransformTest, AnObjectCannotBecomeItsOwnAncestor) {
    child.GetTransform().SetParent(&parent.GetTransform());
    EXPECT_THROW(parent.GetTransform().SetParent(&child.GetTransform()), std::logic_error);
}

// Each write that may move a world pose, on the child itself or up its chain.
TEST_F(TransformTest, EveryWriteOnTheChainStampsAChangeAndReadsDoNot) {
    SceneObject& other = world.CreateObject("Other");
    child.GetTransform().SetParent(&parent.GetTransform());
    Transform& c = child.GetTransform();
    Transform& p = parent.GetTransform();
    // Order matters: the entries run one after another on the same objects. The two parent writes
    // need the child still under p, and the last entry puts it back there for the check after the
    // loop.
    const std::vector<std::pair<const char*, std::function<void()>>> writes = {
        {"local position",
         [&] {
             c.SetLocalPosition({0, 1, 0});
         }},
        {"local rotation", [&] { c.SetLocalRotation(Euler(10, 0, 0)); }},
        {"local euler angles",
         [&] {
             c.SetLocalEulerAngles({0, 20, 0});
         }},
        {"local scale",
         [&] {
             c.SetLocalScale({3, 3, 3});
         }},
        {"world position",
         [&] {
             c.SetPosition({4, 0, 0});
         }},
        {"world rotation", [&] { c.SetRotation(Euler(0, 0, 30)); }},
        {"parent moved",
         [&] {
             p.SetPosition({0, 0, 9});
         }},
        {"parent scaled",
         [&] {
             p.SetLocalScale({1, 1, 1});
         }},
        {"re-parented keeping the local pose", [&] { c.SetParent(&other.GetTransform(), false); }},
        {"back under a root keeping the world pose", [&] { c.SetParent(nullptr); }},
        {"parented again", [&] { c.SetParent(&p); }},
    };
    for (const auto& [what, write] : writes) {
        // A mark splits time: stamps up to it count as earlier, and a later write must give a
        // greater one. Reads come between the mark and the write, so a read that stamped would be
        // caught first.
        const std::uint64_t mark = Transform::MarkChanges();
        EXPECT_LE(c.LastChange(), mark) << "before: " << what;
        (void)c.Position();
        (void)c.Rotation();
        (void)c.LossyScale();
        EXPECT_LE(c.LastChange(), mark) << "reads alone: " << what;
        write();
        EXPECT_GT(c.LastChange(), mark) << what;
    }
    // A child's change is not its parent's.
    const std::uint64_t mark = Transform::MarkChanges();
    // The child is under p again here, so this shows that a stamp does not travel up the chain.
    c.SetLocalPosition({1, 1, 1});
    EXPECT_LE(p.LastChange(), mark);
}

}  // namespace
}  // namespace engine
